#include "pine/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pine/Log.h"
#include "pine/SoftCompositor.h"
#include "pine/TextureCache.h"

namespace pine {

namespace {
SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The smallest upright box around a quad's four corners: {x0, y0, x1, y1}.
template <typename Point>
std::array<float, 4> boundsOf(const Point corners[4]) {
    std::array<float, 4> box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < 4; ++i) {
        box[0] = std::min(box[0], corners[i].x);
        box[1] = std::min(box[1], corners[i].y);
        box[2] = std::max(box[2], corners[i].x);
        box[3] = std::max(box[3], corners[i].y);
    }
    return box;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Size windowSize) : sdl_(sdl), windowSize_(windowSize) {
    SDL_Texture* white = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white) {
        const std::uint32_t pixel = 0xffffffffu;
        SDL_UpdateTexture(white, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
        white_.texture = std::make_shared<Texture>(white, sdl_, 1, 1, 1.0f, "<white>");
    } else {
        // white_.texture stays empty then, and drawQuad() returns early on an empty texture, so
        // solids go undrawn but nothing crashes.
        logError(std::string("cannot make the white texture: ") + SDL_GetError());
    }
    white_.pixelRect = {0, 0, 1, 1};
    white_.name = "<white>";
    // Room for 1024 quads with shared corners: 4 vertices and 6 indices each. Both vectors grow
    // past that if a batch needs it.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

Renderer::Renderer(SDL_Surface* target, Size windowSize)
    : target_(target), soft_(std::make_unique<SoftCompositor>()), windowSize_(windowSize) {
    auto white = std::make_shared<Texture>(nullptr, nullptr, 1, 1, 1.0f, "<white>");
    white->setBitmap(std::make_shared<Bitmap>(1, 1, 0xffffffffu));
    white_.texture = std::move(white);
    white_.pixelRect = {0, 0, 1, 1};
    white_.name = "<white>";
    // The compositor writes 0xAARRGGBB words, so it can draw straight into a surface of that
    // format. For another format it draws into frame_, which endFrame() converts into the target.
    // The pitch is in bytes and the compositor counts in pixels, hence the division by 4.
    if (target_->format->format == SDL_PIXELFORMAT_ARGB8888) {
        soft_->setTarget(static_cast<std::uint32_t*>(target_->pixels), target_->w, target_->h,
                         target_->pitch / 4);
    } else {
        frame_ = SDL_CreateRGBSurfaceWithFormat(0, target_->w, target_->h, 32, SDL_PIXELFORMAT_ARGB8888);
        soft_->setTarget(static_cast<std::uint32_t*>(frame_->pixels), frame_->w, frame_->h,
                         frame_->pitch / 4);
    }
}

// frame_ was made here and is freed here; target_ is left to whoever passed it in.
Renderer::~Renderer() {
    if (frame_) SDL_FreeSurface(frame_);
}

void Renderer::beginFrame(Color4 clear) {
    drawCalls_ = 0;
    quads_ = 0;
    clips_.clear();
    batchSoft_ = nullptr;
    if (soft_) {
        soft_->beginFrame();
        soft_->clearClip();
        soft_->clear(clear);
        return;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    // Window units to the output's pixels (a letterboxed or high-density window has more).
    SDL_RenderGetScale(sdl_, &pixelScale_.x, &pixelScale_.y);
    if (!(pixelScale_.x > 0.0f) || !(pixelScale_.y > 0.0f)) pixelScale_ = {1.0f, 1.0f};
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl_);
}

void Renderer::logQuad(const Vec2 corners[4]) {
    if (!quadLog_) return;
    const auto [x0, y0, x1, y1] = boundsOf(corners);
    quadLog_->push_back({x0, y0, x1 - x0, y1 - y0});
}

std::size_t Renderer::turnsMadeOnDemand() const {
    return soft_ ? soft_->cache().turnsMadeOnDemand() : 0;
}

bool Renderer::lastFrameUnchanged() const {
    return soft_ && soft_->unchangedLastFrame();
}

int Renderer::bandsLastFrame() const {
    return soft_ ? soft_->bandsLastFrame() : 1;
}

void Renderer::drawSoft(const SpriteFrame& frame, const Vec2 corners[4], Color4 color, BlendMode blend) {
    const Texture& texture = *frame.texture;
    if (&texture != batchSoft_ || blend != batchBlend_) {
        // Counted as SDL's drawing would batch them, so both ways report alike.
        ++drawCalls_;
        batchSoft_ = &texture;
        batchBlend_ = blend;
    }
    // From window units to target pixels. With a window 600 high and a target 1200 high, sy is 2,
    // and a corner at y 100 lands on row (600 - 100) * 2 = 1000.
    const float sx = static_cast<float>(soft_->width()) / windowSize_.width;
    const float sy = static_cast<float>(soft_->height()) / windowSize_.height;
    SoftCompositor::Point dst[4];
    for (int i = 0; i < 4; ++i) dst[i] = {corners[i].x * sx, (windowSize_.height - corners[i].y) * sy};
    // Solids need no texels, so they are filled directly and skip the picture's bookkeeping below.
    if (frame.texture == white_.texture) {
        soft_->fillQuad(dst, color, blend);
        return;
    }
    const Bitmap* bitmap = texture.bitmap().get();
    if (!bitmap) {
        logOnce(LogLevel::Error, "soft-pixels:" + texture.name(), "no pixels kept for " + texture.name());
        // Comparing with the last one held keeps a run of quads from one picture to a single
        // entry; a picture that comes back later is held twice, which costs little.
        return;
    }
    // The frame is drawn at its end: its pictures stay until then, whatever lets go of them.
    if (framePictures_.empty() || framePictures_.back().get() != bitmap)
        framePictures_.push_back(texture.bitmap());
    const float u0 = frame.pixelRect.minX(), u1 = frame.pixelRect.maxX();
    const float v0 = frame.pixelRect.minY(), v1 = frame.pixelRect.maxY();
    // Texels at the picture's bottom-left, bottom-right, top-right, top-left (see drawQuad).
    SoftCompositor::Point tex[4];
    if (frame.rotated) {
        tex[0] = {u0, v0};
        tex[1] = {u0, v1};
        tex[2] = {u1, v1};
        tex[3] = {u1, v0};
    } else {
        tex[0] = {u0, v1};
        tex[1] = {u1, v1};
        tex[2] = {u1, v0};
        tex[3] = {u0, v0};
    }
    soft_->drawQuad(*bitmap, dst, tex, color, blend, warmTurns_ ? &texture.bitmap() : nullptr);
}

void Renderer::drawQuad(const SpriteFrame& frame, const Vec2 corners[4], Color4 color, BlendMode blend) {
    if (!frame.texture || color.a == 0) return;
    if (!frame.texture->isDecoded()) {
        if (collecting_) {
            collecting_->push_back(frame.texture.get());
            return;
        }
        TextureCache::shared().decodeLazy({frame.texture.get()});
    }
    if (collecting_) return;
    if (soft_) {
        drawSoft(frame, corners, color, blend);
        ++quads_;
        logQuad(corners);
        return;
    }
    SDL_Texture* texture = frame.texture->sdl();
    if (!texture) return;
    if (texture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    const float tw = static_cast<float>(frame.texture->pixelWidth());
    const float th = static_cast<float>(frame.texture->pixelHeight());
    const float u0 = frame.pixelRect.minX() / tw, u1 = frame.pixelRect.maxX() / tw;
    const float v0 = frame.pixelRect.minY() / th, v1 = frame.pixelRect.maxY() / th;
    // Texture coordinates of the picture's bottom-left, bottom-right, top-right, top-left.
    SDL_FPoint uv[4];
    if (frame.rotated) {
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    } else {
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
    }
    const SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_FPoint at[4];
    for (int i = 0; i < 4; ++i) at[i] = {corners[i].x, windowSize_.height - corners[i].y};
    snapUpright(at);
    const int base = static_cast<int>(vertices_.size());
    auto vertex = [&](int i) { vertices_.push_back({at[i], c, uv[i]}); };
    // SDL's software renderer copies an upright quad whose two triangles share corners as a plain
    // rectangle, reading only two corners' texture coordinates: right for scaling and mirroring,
    // wrong for a turn or a transpose. Those get triangles with corners of their own.
    bool separable = true;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (at[i].x == at[j].x && uv[i].x != uv[j].x) separable = false;
        if (at[i].y == at[j].y && uv[i].y != uv[j].y) separable = false;
    }
    if (!separable) {
        for (int i : {3, 2, 1, 3, 1, 0}) vertex(i);
        for (int i = 0; i < 6; ++i) indices_.push_back(base + i);
    } else {
        // Split along the top-left to bottom-right diagonal, the second triangle holding both
        // ends: the layout that renderer reads correctly as a rectangle.
        for (int i = 0; i < 4; ++i) vertex(i);
        for (int i : {3, 2, 1, 3, 1, 0}) indices_.push_back(base + i);
    }
    ++quads_;
    logQuad(corners);
}

void Renderer::snapUpright(SDL_FPoint at[4]) const {
    // Our compositor draws an upright quad over whole pixels, its edges rounded to the nearest;
    // left where they fall, a GPU spreads an edge on a half pixel over two rows, half a pixel
    // from where the compositor puts it. The same rounding, in the pixels of the output.
    constexpr float eps = 1e-3f;
    const SDL_FPoint across{at[2].x - at[3].x, at[2].y - at[3].y}, down{at[0].x - at[3].x, at[0].y - at[3].y};
    const bool upright = (std::fabs(across.y) < eps && std::fabs(down.x) < eps) ||
                         (std::fabs(across.x) < eps && std::fabs(down.y) < eps);
    if (!upright) return;
    const auto [x0, y0, x1, y1] = boundsOf(at);
    const auto snap = [](float v, float scale) { return static_cast<float>(std::lround(v * scale)) / scale; };
    const float sx0 = snap(x0, pixelScale_.x), sx1 = snap(x1, pixelScale_.x);
    const float sy0 = snap(y0, pixelScale_.y), sy1 = snap(y1, pixelScale_.y);
    for (int i = 0; i < 4; ++i) {
        at[i].x = at[i].x - x0 < x1 - at[i].x ? sx0 : sx1;
        at[i].y = at[i].y - y0 < y1 - at[i].y ? sy0 : sy1;
    }
}

void Renderer::drawSolid(const Vec2 corners[4], Color4 color, BlendMode blend) {
    // An upright solid inside a clip is cut here: scaling the one white texel into a clipped
    // rectangle rounds it away on the software renderer.
    const bool upright = corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                         corners[2].y == corners[3].y && corners[3].x == corners[0].x;
    if (upright && !clips_.empty()) {
        const Rect& clip = clips_.back();
        // The smaller and larger corner are sorted out first, so a mirrored solid is cut correctly
        // too. A solid from x 0 to 30 in a clip from 10 to 50 becomes 10 to 30; one without
        // overlap is dropped. The cut corners keep the order drawQuad() expects, bottom-left
        // first.
        const float x0 = std::max(std::min(corners[0].x, corners[2].x), clip.minX());
        const float x1 = std::min(std::max(corners[0].x, corners[2].x), clip.maxX());
        const float y0 = std::max(std::min(corners[0].y, corners[2].y), clip.minY());
        const float y1 = std::min(std::max(corners[0].y, corners[2].y), clip.maxY());
        if (x1 <= x0 || y1 <= y0) return;
        const Vec2 cut[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        drawQuad(white_, cut, color, blend);
        return;
    }
    drawQuad(white_, corners, color, blend);
}

// Sends the batch as one draw call. The vectors are emptied even when SDL reports an error, so a
// failed batch is not sent again with the next one.
void Renderer::flush() {
    if (soft_ || vertices_.empty()) return;
    SDL_SetTextureBlendMode(batchTexture_, toSdl(batchBlend_));
    if (SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0) {
        logOnce(LogLevel::Error, "render-geometry", std::string("drawing failed: ") + SDL_GetError());
    }
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void Renderer::pushClip(const Rect& windowRect) {
    // Quads already queued were drawn under the old clip, and SDL applies the clip current when
    // the batch is sent, so they go out first.
    flush();
    Rect r = windowRect;
    if (!clips_.empty()) {
        const Rect& top = clips_.back();
        // A nested clip can only shrink the one around it. For x ranges 0 to 10 and 20 to 30 the
        // overlap runs from 20 to 10, so its width is held at 0; the empty clip is still pushed,
        // to keep pushes and pops matched.
        const float x0 = std::max(r.minX(), top.minX()), y0 = std::max(r.minY(), top.minY());
        const float x1 = std::min(r.maxX(), top.maxX()), y1 = std::min(r.maxY(), top.maxY());
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (soft_) {
        if (clips_.empty()) {
            soft_->clearClip();
            return;
        }
        const Rect& r = clips_.back();
        const float sx = static_cast<float>(soft_->width()) / windowSize_.width;
        const float sy = static_cast<float>(soft_->height()) / windowSize_.height;
        // The clip's top edge becomes its first row: in a window 600 high with sy at 1, a clip
        // from y 100 to 200 covers rows 400 to 500.
        const int x0 = static_cast<int>(r.minX() * sx),
                  y0 = static_cast<int>((windowSize_.height - r.maxY()) * sy);
        soft_->setClip(
            {x0, y0, x0 + static_cast<int>(r.size.width * sx), y0 + static_cast<int>(r.size.height * sy)});
        return;
    }
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    SDL_Rect sdlRect{static_cast<int>(r.minX()), static_cast<int>(windowSize_.height - r.maxY()),
                     static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
    // An empty SDL clip rectangle means "no clipping"; clip to a point off-screen instead.
    if (sdlRect.w <= 0 || sdlRect.h <= 0) sdlRect = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(sdl_, &sdlRect);
}

void Renderer::endFrame() {
    if (soft_) {
        clips_.clear();
        soft_->endFrame();
        framePictures_.clear();
        soft_->clearClip();
        batchSoft_ = nullptr;
        if (frame_ && !soft_->unchangedLastFrame())
            SDL_ConvertPixels(frame_->w, frame_->h, SDL_PIXELFORMAT_ARGB8888, frame_->pixels, frame_->pitch,
                              target_->format->format, target_->pixels, target_->pitch);
        return;
    }
    flush();
    batchTexture_ = nullptr;
    if (!clips_.empty()) {
        clips_.clear();
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
}

}  // namespace pine
