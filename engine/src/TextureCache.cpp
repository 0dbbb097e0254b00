#include "pine/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "pine/Assets.h"
#include "pine/Log.h"
#include "pine/PixelPool.h"
#include "pine/PngReader.h"
#include "pine/WorkerPool.h"

namespace pine {

namespace {

// Width and height from a PNG's header, without decoding it.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of "IHDR", then
    // width at 16 and height at 20. A shorter file gives nullopt, and load falls back to a full
    // decode.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return std::nullopt;
    // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256.
    const auto be = [&](int at) {
        return static_cast<int>(static_cast<unsigned>(h[at]) << 24 | static_cast<unsigned>(h[at + 1]) << 16 |
                                static_cast<unsigned>(h[at + 2]) << 8 | h[at + 3]);
    };
    const int w = be(16), hgt = be(20);
    // A value with its top bit set turns negative in the cast and is refused here too.
    if (w <= 0 || hgt <= 0 || w > 16384 || hgt > 16384) return std::nullopt;
    return std::pair{w, hgt};
}

}  // namespace

// Uses no member of the cache, so workers can run it without holding mutex_. A surface in the
// result belongs to the caller, who must free it or hand it to realize.
TextureCache::Decoded TextureCache::decodeFile(const std::string& file, bool surface, bool pixels) {
    Decoded out;
    if (!surface && pixels) {
        // Only our compositor draws it: straight into its premultiplied form.
        out.bitmap = PngReader::read(file);
        if (out.bitmap) return out;
    }
    // Reached when SDL needs a surface, or when PngReader could not read the file.
    out.surface = IMG_Load(file.c_str());
    if (out.surface && pixels) out.bitmap = Bitmap::fromSurface(out.surface);
    // The surface goes only once the bitmap exists; if the conversion failed, it stays as the sole
    // copy of the picture.
    if (out.surface && !surface && out.bitmap) {
        SDL_FreeSurface(out.surface);
        out.surface = nullptr;
    }
    return out;
}

unsigned TextureCache::decodeThreads() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    return WorkerPool::shared().threads();
#endif
}

// Fills an existing texture in place, so sprites already holding it get the pixels. Takes over the
// surface and frees it, unlike fromSurface, which leaves it to the caller.
void TextureCache::realize(Texture& texture, SDL_Surface* surface, BitmapPtr bitmap) {
    // Counted before adopt, which drops the lazy file. The check for zero matters because clear
    // resets the count while others may still hold undecoded textures that are realized later.
    if (!texture.isDecoded() && undecoded_ > 0) --undecoded_;
    if (!surface && !bitmap) {
        if (logOnce(LogLevel::Warning, "picture:" + texture.name(), "unreadable picture " + texture.name()))
            Assets::noteMissing(texture.name());
        // Adopting nothing still resets the lazy file, so the texture stops pointing at a file
        // that cannot be read.
        texture.adopt(nullptr, nullptr, nullptr);
        return;
    }
    SDL_Texture* t = nullptr;
    if (renderer_ && surface) {
        t = SDL_CreateTextureFromSurface(renderer_, surface);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    }
    if (keepPixels_ && !bitmap && surface) bitmap = Bitmap::fromSurface(surface);
    texture.adopt(t, renderer_, std::move(bitmap));
    // Freed last: both the SDL texture and the bitmap are made from it.
    if (surface) SDL_FreeSurface(surface);
}

void TextureCache::decodeLazy(const std::vector<Texture*>& list) {
    std::vector<Texture*> todo;
    for (Texture* t : list)
        if (t && !t->isDecoded() && std::find(todo.begin(), todo.end(), t) == todo.end()) todo.push_back(t);
    if (todo.empty()) return;
    // Those already decoding ahead are waited for; the others join the same queue.
    std::vector<JobPtr> jobs;
    for (Texture* t : todo) {
        if (auto it = ahead_.find(t); it != ahead_.end()) {
            jobs.push_back(it->second.second);
            ahead_.erase(it);
        } else {
            jobs.push_back(
                enqueue(*t->lazyFile(), static_cast<long long>(t->pixelWidth()) * t->pixelHeight()));
        }
    }
    std::vector<Job*> waiting;
    waiting.reserve(jobs.size());
    for (const JobPtr& j : jobs) waiting.push_back(j.get());
    waitFor(waiting);
    for (std::size_t i = 0; i < todo.size(); ++i) {
        Decoded& d = jobs[i]->out;
        SDL_Surface* surface = std::exchange(d.surface, nullptr);
        realize(*todo[i], surface, std::move(d.bitmap));
    }
    // A screen's pictures decode in its first frames: the blocks of the screen before that they
    // did not take would otherwise stay resident through the whole screen (a battle's 25 MB).
    PixelPool::age();
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// The workers must be joined before workers_ goes, as destroying a joinable std::thread ends the
// program.
TextureCache::~TextureCache() {
    shutdown();
}

// Both must change together: textures compare their owner with the live renderer before destroying
// their SDL half, so those of an earlier renderer leave theirs alone.
void TextureCache::setRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    Texture::setLiveRenderer(renderer);
}

// The new texture is not entered in textures_; load does that for pictures with a path. With
// neither a renderer nor kept pixels there would be nothing to hold, hence null.
TexturePtr TextureCache::fromSurface(SDL_Surface* surface, const std::string& name, float density) {
    if (!surface || (!renderer_ && !keepPixels_)) return nullptr;
    SDL_Texture* t = nullptr;
    if (renderer_) {
        t = SDL_CreateTextureFromSurface(renderer_, surface);
        if (!t) {
            logError("cannot make a texture of " + name + ": " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    auto texture = std::make_shared<Texture>(t, renderer_, surface->w, surface->h, density, name);
    if (keepPixels_) texture->setBitmap(Bitmap::fromSurface(surface));
    return texture;
}

TexturePtr TextureCache::fromBitmap(BitmapPtr bitmap, const std::string& name, float density) {
    if (!bitmap) return nullptr;
    SDL_Texture* t = nullptr;
    if (renderer_) {
        // SDL blends straight alpha: undo the premultiplication for its copy.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, bitmap->width, bitmap->height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        for (int y = 0; y < bitmap->height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
            const std::uint32_t* src = bitmap->row(y);
            for (int x = 0; x < bitmap->width; ++x) {
                const std::uint32_t p = src[x], a = p >> 24;
                // Alpha 0 would divide by zero below, and at 255 the premultiplied and straight
                // colours are the same.
                if (a == 0 || a == 255) {
                    row[x] = a == 0 ? 0u : p;
                    continue;
                }
                // Adding a / 2 rounds to nearest: alpha 128 and colour 64 give (16320 + 64) / 128
                // = 128. The cap keeps a colour larger than its alpha from spilling into the next
                // channel.
                const auto un = [a](std::uint32_t c) { return std::min(255u, (c * 255u + a / 2) / a); };
                row[x] = a << 24 | un((p >> 16) & 0xffu) << 16 | un((p >> 8) & 0xffu) << 8 | un(p & 0xffu);
            }
        }
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    }
    // Even if SDL could make no texture, the bitmap is kept and returned, where fromSurface would
    // give null.
    auto texture = std::make_shared<Texture>(t, renderer_, bitmap->width, bitmap->height, density, name);
    texture->setBitmap(std::move(bitmap));
    return texture;
}

TexturePtr TextureCache::find(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

TexturePtr TextureCache::load(const std::string& path, std::optional<float> density) {
    // A picture first loaded at another density (an early asynchronous load before its atlas
    // said its density) is read again; sprites keep the old one.
    if (TexturePtr t = find(path); t && (!density || t->density() == *density)) return t;
    const auto file = Assets::resolve(path);
    if (!file) {
        // A refused path has been reported as refused by resolve; it is no missing file.
        if (!Assets::isSafeRelativePath(path)) {
            Assets::noteMissing("refused " + path);
            return nullptr;
        }
        if (logOnce(LogLevel::Warning, "picture:" + path, "missing picture " + path))
            Assets::noteMissing(path);
        return nullptr;
    }
    if (lazy_) {
        // Anything without a readable PNG header, such as a JPEG, drops through and is decoded now
        // even in lazy mode.
        if (auto size = pngSize(*file)) {
            auto t = std::make_shared<Texture>(nullptr, nullptr, size->first, size->second,
                                               density.value_or(defaultDensity_), path);
            t->setLazyFile(file->string());
            ++undecoded_;
            textures_[path] = t;
            return t;
        }
    }
    Decoded d = decodeFile(file->string(), renderer_ != nullptr, keepPixels_);
    // Failures are not stored in textures_, so a later load tries the file again.
    if (!d.surface && !d.bitmap) {
        if (logOnce(LogLevel::Warning, "picture:" + path,
                    "unreadable picture " + path + ": " + IMG_GetError()))
            Assets::noteMissing(path);
        return nullptr;
    }
    TexturePtr t;
    if (d.surface) {
        t = fromSurface(d.surface, path, density.value_or(defaultDensity_));
        // fromSurface only read it, so it is still ours to free, whether or not a texture came
        // out.
        SDL_FreeSurface(d.surface);
    } else {
        t = fromBitmap(std::move(d.bitmap), path, density.value_or(defaultDensity_));
    }
    if (t) textures_[path] = t;
    return t;
}

// Covers the whole picture with one frame. A picture that cannot be loaded yields the placeholder,
// so callers get a frame either way.
SpriteFramePtr TextureCache::frameForFile(const std::string& path) {
    TexturePtr t = load(path);
    if (!t) return placeholder();
    auto f = std::make_shared<SpriteFrame>();
    f->texture = t;
    f->pixelRect = {0, 0, static_cast<float>(t->pixelWidth()), static_cast<float>(t->pixelHeight())};
    f->name = path;
    return f;
}

// One frame is kept per whole size: 32.9 by 0 becomes 32 by 1, with the key "32x1". The frame is
// cached even when no texture could be made for it, so its texture can be null.
SpriteFramePtr TextureCache::placeholder(Size size) {
    const int w = std::max(1, static_cast<int>(size.width));
    const int h = std::max(1, static_cast<int>(size.height));
    const std::string key = std::to_string(w) + "x" + std::to_string(h);
    if (auto it = placeholders_.find(key); it != placeholders_.end()) return it->second;

    auto f = std::make_shared<SpriteFrame>();
    f->pixelRect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    f->name = "<missing>";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        // Magenta and black checks of 8 units: impossible to mistake for real art.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < w; ++x) {
                // Pixel (8, 0) gives 1 + 0, odd and black; (8, 8) gives 1 + 1, even and magenta.
                const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                row[x] =
                    magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
            }
        }
        f->texture = fromSurface(s, "<missing>", 1.0f);
        if (f->texture) f->texture->setPlaceholder(true);
        SDL_FreeSurface(s);
    }
    placeholders_[key] = f;
    return f;
}

// --- the decoding threads and asynchronous loading -----------------------------------------

TextureCache::Job::~Job() {
    if (out.surface) SDL_FreeSurface(out.surface);
}

TextureCache::JobPtr TextureCache::enqueue(const std::string& file, long long weight) {
    auto job = std::make_shared<Job>(file, renderer_ != nullptr, keepPixels_, weight);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
        ++posted_;
    }
    // A task per job, each taking the heaviest one queued when it runs; without workers the
    // queue moves on this thread (waitFor, pump).
    if (!WorkerPool::shared().post([this] { decodeQueued(); })) {
        std::lock_guard lock(mutex_);
        --posted_;
    }
    return job;
}

bool TextureCache::threaded() {
    return WorkerPool::shared().threads() > 1;
}

void TextureCache::decodeQueued() {
    std::unique_lock lock(mutex_);
    if (!queue_.empty()) {
        const auto heaviest =
            std::max_element(queue_.begin(), queue_.end(),
                             [](const JobPtr& x, const JobPtr& y) { return x->weight < y->weight; });
        const JobPtr job = *heaviest;
        queue_.erase(heaviest);
        lock.unlock();
        Decoded d;
        try {
            d = decodeFile(job->file, job->surface, job->pixels);
        } catch (const std::exception& e) {
            // Finished with nothing: its picture is reported unreadable like a broken file.
            logError("decoding " + job->file + " failed: " + e.what());
        }
        // SDL frees a thread's error buffer itself only on threads it started.
        SDL_TLSCleanup();
        lock.lock();
        job->failed = !d.surface && !d.bitmap;
        job->out = std::move(d);
        job->finished = true;
    }
    --posted_;
    finished_.notify_all();
}

void TextureCache::decodeHere(Job& job) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(queue_, [&](const JobPtr& queued) { return queued.get() == &job; });
    }
    Decoded d = decodeFile(job.file, job.surface, job.pixels);
    std::lock_guard lock(mutex_);
    job.failed = !d.surface && !d.bitmap;
    job.out = std::move(d);
    job.finished = true;
}

void TextureCache::waitFor(const std::vector<Job*>& jobs) {
    if (!threaded()) {
        for (Job* job : jobs)
            if (!job->finished) decodeHere(*job);
        return;
    }
    // This thread decodes too, the heaviest of the awaited ones still queued, while the workers
    // take the rest.
    std::unique_lock lock(mutex_);
    for (;;) {
        if (std::all_of(jobs.begin(), jobs.end(), [](Job* j) { return j->finished; })) return;
        JobPtr mine;
        for (const JobPtr& queued : queue_)
            if ((!mine || queued->weight > mine->weight) &&
                std::find(jobs.begin(), jobs.end(), queued.get()) != jobs.end())
                mine = queued;
        if (!mine) {
            finished_.wait(lock);
            continue;
        }
        lock.unlock();
        decodeHere(*mine);
        lock.lock();
    }
}

// Gathers the list first because decodeLazy erases entries from ahead_ as it goes.
void TextureCache::finishAhead() {
    std::vector<Texture*> list;
    for (const auto& [texture, entry] : ahead_) list.push_back(entry.first.get());
    decodeLazy(list);
}

void TextureCache::realizeFinishedAhead() {
    std::vector<Texture*> done;
    {
        // The lock ends with this block, because decodeLazy goes on to take mutex_ itself in
        // waitFor.
        std::lock_guard lock(mutex_);
        for (const auto& [texture, entry] : ahead_)
            if (entry.second->finished) done.push_back(entry.first.get());
    }
    decodeLazy(done);
}

// The entry in ahead_ holds the texture as well as its job, and keeps a second call from queueing
// the same picture again.
void TextureCache::decodeAhead(const TexturePtr& texture) {
    if (!texture || texture->isDecoded() || ahead_.count(texture.get())) return;
    ahead_[texture.get()] = {texture,
                             enqueue(*texture->lazyFile(),
                                     static_cast<long long>(texture->pixelWidth()) * texture->pixelHeight())};
}

// Does not call done itself: even a picture already loaded, or a missing file, goes through
// requests_ and completes in pump.
void TextureCache::loadAsync(const std::string& path, Completion done) {
    auto r = std::make_shared<Request>();
    r->id = nextId_++;
    r->path = path;
    r->done = std::move(done);
    r->texture = find(path);
    if (!r->texture) {
        if (auto file = Assets::resolve(path)) {
            std::error_code ec;
            if (lazy_) {
                // Its size now, its pixels from the decoding threads.
                r->texture = load(path);
            } else {
                const auto bytes = std::filesystem::file_size(*file, ec);
                // Here the weight is the file's size, as its dimensions are unknown; 0 if the size
                // cannot be read, which puts it behind the others.
                r->job = enqueue(file->string(), ec ? 0 : static_cast<long long>(bytes));
            }
        }
    }
    if (r->texture && !r->texture->isDecoded()) {
        decodeAhead(r->texture);
        // decodeAhead has just made the entry or found an older one, so two requests for one
        // picture share a job.
        r->job = ahead_[r->texture.get()].second;
    }
    requests_.push_back(r);
}

// Runs on the thread that calls pump, which makes any SDL texture still needed. The completion
// gets null when the picture failed.
void TextureCache::deliver(Request& r) {
    // Looked up again because an earlier request for the same path may have made the texture since
    // this one was queued.
    TexturePtr t = r.texture ? r.texture : find(r.path);
    if (t && !t->isDecoded() && !deterministic_ && r.job && r.job->finished) {
        // Decoded by now: made here, so that a completion in the window gets the whole picture.
        if (auto it = ahead_.find(t.get()); it != ahead_.end() && it->second.second == r.job) {
            ahead_.erase(it);
            realize(*t, std::exchange(r.job->out.surface, nullptr), std::move(r.job->out.bitmap));
        }
    }
    // In the window a completion knows how the decode went (whoever made the texture).
    if (t && r.texture && !deterministic_ && r.job && r.job->failed) t = nullptr;
    // The non-lazy case: no texture existed at request time, so it is built from the job's result
    // and stored for later loads of the path.
    if (!t && r.job && (r.job->out.surface || r.job->out.bitmap)) {
        Decoded& d = r.job->out;
        const int w = d.surface ? d.surface->w : d.bitmap->width,
                  h = d.surface ? d.surface->h : d.bitmap->height;
        t = std::make_shared<Texture>(nullptr, nullptr, w, h, defaultDensity_, r.path);
        realize(*t, std::exchange(d.surface, nullptr), std::move(d.bitmap));
        textures_[r.path] = t;
    }
    if (!t) logWarning("picture failed to load: " + r.path);
    if (r.done) r.done(t);
}

void TextureCache::pump() {
    // Without workers the queue moves here, the largest picture first, one a call.
    if (!threaded() && !queue_.empty()) {
        const auto heaviest =
            std::max_element(queue_.begin(), queue_.end(),
                             [](const JobPtr& x, const JobPtr& y) { return x->weight < y->weight; });
        const JobPtr job = *heaviest;
        decodeHere(*job);
    }
    // Pictures decoded ahead become whole as soon as they are in: nothing waits at their first
    // drawing, and their decoded memory is owned by the texture.
    if (!ahead_.empty()) realizeFinishedAhead();
    // Completions in request order; one still decoding holds back those after it, except in
    // deterministic mode, where every request so far completes now (and those its completions
    // make), a non-lazy picture after waiting for its decode.
    while (!requests_.empty()) {
        const std::shared_ptr<Request> r = requests_.front();
        const bool lazyPixels = r->texture && !r->texture->isDecoded();
        if (r->job && !lazyPixels) {
            if (deterministic_) {
                waitFor({r->job.get()});
            } else {
                std::lock_guard lock(mutex_);
                if (!r->job->finished) return;
            }
        } else if (r->job && !deterministic_) {
            std::lock_guard lock(mutex_);
            if (!r->job->finished) return;
        }
        requests_.pop_front();
        // The completion may ask for more pictures.
        deliver(*r);
    }
}

std::size_t TextureCache::pendingAsync() const {
    return requests_.size();
}

std::vector<std::string> TextureCache::paths() const {
    std::vector<std::string> out;
    for (const auto& [path, texture] : textures_) out.push_back(path);
    return out;
}

void TextureCache::clear() {
    // Decodes nobody waits for any more are dropped unless a thread has them already.
    ahead_.clear();
    {
        std::lock_guard lock(mutex_);
        // Jobs that requests still refer to stay queued, so those requests can complete after a
        // clear. Removing them would leave pump waiting for decodes that never run.
        std::erase_if(queue_, [&](const JobPtr& job) {
            return std::none_of(requests_.begin(), requests_.end(),
                                [&](const std::shared_ptr<Request>& r) { return r->job == job; });
        });
    }
    // Memory of pictures unused since the last clearing goes; the pictures going now stay pooled
    // for the next ones of their sizes.
    PixelPool::age();
    undecoded_ = 0;
    textures_.clear();
    placeholders_.clear();
}

void TextureCache::shutdown() {
    {
        // The pool's tasks hold this cache: they must all have run, finding nothing queued.
        std::unique_lock lock(mutex_);
        queue_.clear();
        finished_.wait(lock, [&] { return posted_ == 0; });
    }
    requests_.clear();
    clear();
}

}  // namespace pine
