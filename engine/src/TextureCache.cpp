#include "pine/TextureCache.h"

#include <SDL_image.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "pine/Assets.h"
#include "pine/Log.h"
#include "pine/PixelPool.h"
#include "pine/PngReader.h"

namespace pine {

namespace {

// Width and height from a PNG's header, without decoding it.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return std::nullopt;
    const auto be = [&](int at) {
        return static_cast<int>(static_cast<unsigned>(h[at]) << 24 | static_cast<unsigned>(h[at + 1]) << 16 |
                                static_cast<unsigned>(h[at + 2]) << 8 | h[at + 3]);
    };
    const int w = be(16), hgt = be(20);
    if (w <= 0 || hgt <= 0 || w > 16384 || hgt > 16384) return std::nullopt;
    return std::pair{w, hgt};
}

}  // namespace

TextureCache::Decoded TextureCache::decodeFile(const std::string& file, bool surface, bool pixels) {
    Decoded out;
    if (!surface && pixels) {
        // Only our compositor draws it: straight into its premultiplied form.
        out.bitmap = PngReader::read(file);
        if (out.bitmap) return out;
    }
    out.surface = IMG_Load(file.c_str());
    if (out.surface && pixels) out.bitmap = Bitmap::fromSurface(out.surface);
    if (out.surface && !surface && out.bitmap) {
        SDL_FreeSurface(out.surface);
        out.surface = nullptr;
    }
    return out;
}

unsigned TextureCache::decodeThreads() {
    // The cores this process may run on (a pinned or container-limited game gets fewer).
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::clamp(cores, 1u, 4u);
}

void TextureCache::realize(Texture& texture, SDL_Surface* surface, BitmapPtr bitmap) {
    if (!texture.isDecoded() && undecoded_ > 0) --undecoded_;
    if (!surface && !bitmap) {
        if (logOnce(LogLevel::Warning, "picture:" + texture.name(), "unreadable picture " + texture.name()))
            Assets::noteMissing(texture.name());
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
    if (surface) SDL_FreeSurface(surface);
}

void TextureCache::decodeLazy(const std::vector<Texture*>& list) {
    std::vector<Texture*> todo;
    for (Texture* t : list)
        if (t && !t->isDecoded() && std::find(todo.begin(), todo.end(), t) == todo.end()) todo.push_back(t);
    if (todo.empty()) return;
    std::vector<Request> decoded(todo.size());
    std::vector<std::pair<std::string, Request*>> jobs;
    for (std::size_t i = 0; i < todo.size(); ++i) jobs.emplace_back(*todo[i]->lazyFile(), &decoded[i]);
    decodeFiles(jobs);
    for (std::size_t i = 0; i < todo.size(); ++i)
        realize(*todo[i], decoded[i].surface, std::move(decoded[i].bitmap));
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    shutdown();
}

void TextureCache::setRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    Texture::setLiveRenderer(renderer);
}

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
                if (a == 0 || a == 255) {
                    row[x] = a == 0 ? 0u : p;
                    continue;
                }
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
    if (!d.surface && !d.bitmap) {
        if (logOnce(LogLevel::Warning, "picture:" + path,
                    "unreadable picture " + path + ": " + IMG_GetError()))
            Assets::noteMissing(path);
        return nullptr;
    }
    TexturePtr t;
    if (d.surface) {
        t = fromSurface(d.surface, path, density.value_or(defaultDensity_));
        SDL_FreeSurface(d.surface);
    } else {
        t = fromBitmap(std::move(d.bitmap), path, density.value_or(defaultDensity_));
    }
    if (t) textures_[path] = t;
    return t;
}

SpriteFramePtr TextureCache::frameForFile(const std::string& path) {
    TexturePtr t = load(path);
    if (!t) return placeholder();
    auto f = std::make_shared<SpriteFrame>();
    f->texture = t;
    f->pixelRect = {0, 0, static_cast<float>(t->pixelWidth()), static_cast<float>(t->pixelHeight())};
    f->name = path;
    return f;
}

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

// --- asynchronous loading -------------------------------------------------------------------

void TextureCache::startWorker() {
    stopping_ = false;
    if (workers_.size() >= decodeThreads()) return;
    workers_.emplace_back([this] { workerLoop(); });
}

void TextureCache::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::shared_ptr<Request> job;
        wake_.wait(lock, [&] {
            if (stopping_) return true;
            for (auto& r : requests_)
                if (!r->finished && !r->taken) return true;
            return false;
        });
        if (stopping_) {
            // SDL frees a thread's error buffer only for threads it started itself.
            lock.unlock();
            SDL_TLSCleanup();
            return;
        }
        for (auto& r : requests_)
            if (!r->finished && !r->taken) {
                job = r;
                break;
            }
        if (!job) continue;
        job->taken = true;
        const std::filesystem::path file = job->file;
        const bool surface = renderer_ != nullptr, pixels = keepPixels_;
        lock.unlock();
        Decoded d = file.empty() ? Decoded{} : decodeFile(file.string(), surface, pixels);
        lock.lock();
        job->surface = d.surface;
        job->bitmap = std::move(d.bitmap);
        job->finished = true;
    }
}

void TextureCache::decodeFiles(std::vector<std::pair<std::string, Request*>>& jobs) const {
    const bool surface = renderer_ != nullptr, pixels = keepPixels_;
    // Largest first, so that one big picture does not finish alone at the end.
    std::vector<std::uintmax_t> sizes;
    for (const auto& job : jobs) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(job.first, ec);
        sizes.push_back(ec ? 0 : n);
    }
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k; (k = next++) < jobs.size();) {
            const std::size_t i = order[k];
            Request& r = *jobs[i].second;
            Decoded d = decodeFile(jobs[i].first, surface, pixels);
            r.surface = d.surface;
            r.bitmap = std::move(d.bitmap);
        }
    };
    const unsigned helpers =
        std::min<unsigned>(decodeThreads(), static_cast<unsigned>(std::max<std::size_t>(1, jobs.size()))) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back([&] {
            work();
            SDL_TLSCleanup();
        });
    work();
    for (auto& t : threads) t.join();
}

void TextureCache::loadAsync(const std::string& path, Completion done) {
    auto r = std::make_shared<Request>();
    r->id = nextId_++;
    r->path = path;
    r->done = std::move(done);
    r->cached = find(path);
    if (!r->cached) {
        if (auto file = Assets::resolve(path)) r->file = *file;
    }
    std::lock_guard lock(mutex_);
    if (r->cached || r->file.empty() || deterministic_) {
        // Nothing to decode off-thread: it completes at the next pump.
        r->finished = r->cached || r->file.empty();
    }
    requests_.push_back(r);
    if (!r->finished && !deterministic_) {
        startWorker();
        wake_.notify_one();
    }
}

void TextureCache::deliver(Request& r) {
    TexturePtr t = r.cached ? r.cached : find(r.path);
    if (!t && !r.surface && !r.bitmap && deterministic_ && !r.file.empty()) {
        Decoded d = decodeFile(r.file.string(), renderer_ != nullptr, keepPixels_);
        r.surface = d.surface;
        r.bitmap = std::move(d.bitmap);
    }
    if (!t && (r.surface || r.bitmap)) {
        const int w = r.surface ? r.surface->w : r.bitmap->width,
                  h = r.surface ? r.surface->h : r.bitmap->height;
        t = std::make_shared<Texture>(nullptr, nullptr, w, h, defaultDensity_, r.path);
        SDL_Surface* surface = r.surface;
        r.surface = nullptr;
        realize(*t, surface, std::move(r.bitmap));
        textures_[r.path] = t;
    }
    if (r.surface) {
        SDL_FreeSurface(r.surface);
        r.surface = nullptr;
    }
    if (!t) logWarning("picture failed to load: " + r.path);
    if (r.done) r.done(t);
}

void TextureCache::pump() {
    if (deterministic_) {
        // Every picture asked for so far decodes now, together; completions still follow in order.
        std::vector<std::pair<std::string, Request*>> jobs;
        {
            std::lock_guard lock(mutex_);
            for (auto& r : requests_)
                if (!r->finished && !r->file.empty() && !r->surface && !r->bitmap)
                    jobs.emplace_back(r->file.string(), r.get());
        }
        if (!jobs.empty()) decodeFiles(jobs);
    }
    for (;;) {
        std::shared_ptr<Request> r;
        {
            std::lock_guard lock(mutex_);
            if (requests_.empty()) return;
            if (!requests_.front()->finished && !deterministic_) return;
            r = requests_.front();
            requests_.pop_front();
        }
        // Outside the lock: the completion may ask for more pictures.
        deliver(*r);
    }
}

std::size_t TextureCache::pendingAsync() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::vector<std::string> TextureCache::paths() const {
    std::vector<std::string> out;
    for (const auto& [path, texture] : textures_) out.push_back(path);
    return out;
}

void TextureCache::clear() {
    // Memory of pictures unused since the last clearing goes; the pictures going now stay pooled
    // for the next ones of their sizes.
    PixelPool::age();
    undecoded_ = 0;
    textures_.clear();
    placeholders_.clear();
}

void TextureCache::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
    for (auto& r : requests_)
        if (r->surface) SDL_FreeSurface(r->surface);
    requests_.clear();
    clear();
}

}  // namespace pine
