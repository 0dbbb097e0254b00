#include "pine/Renderer.h"

#include <algorithm>

#include "pine/Log.h"

namespace pine {

namespace {
SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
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
        logError(std::string("cannot make the white texture: ") + SDL_GetError());
    }
    white_.pixelRect = {0, 0, 1, 1};
    white_.name = "<white>";
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

void Renderer::beginFrame(Color4 clear) {
    drawCalls_ = 0;
    quads_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl_);
}

void Renderer::drawQuad(const SpriteFrame& frame, const Vec2 corners[4], Color4 color, BlendMode blend) {
    if (!frame.texture || color.a == 0) return;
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
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({{corners[i].x, windowSize_.height - corners[i].y}, c, uv[i]});
    // SDL's software renderer maps the pair (bl, br, tr)(bl, tr, tl) with one half mirrored;
    // this split draws right on every backend.
    const int idx[6] = {0, 1, 3, 1, 2, 3};
    for (int i : idx) indices_.push_back(base + i);
    ++quads_;
}

void Renderer::drawSolid(const Vec2 corners[4], Color4 color, BlendMode blend) {
    drawQuad(white_, corners, color, blend);
}

void Renderer::flush() {
    if (vertices_.empty()) return;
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
    flush();
    Rect r = windowRect;
    if (!clips_.empty()) {
        const Rect& top = clips_.back();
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
    flush();
    batchTexture_ = nullptr;
    if (!clips_.empty()) {
        clips_.clear();
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
}

}  // namespace pine
