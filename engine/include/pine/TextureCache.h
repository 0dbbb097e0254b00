#pragma once
// Loads picture files once and shares them. Missing files give a magenta checker placeholder,
// logged once by name. Asynchronous loads decode off the main thread; their completions are
// delivered on the main thread by pump(), one per request, in request order, failures included.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pine/SpriteFrame.h"
#include "pine/Texture.h"

namespace pine {

class TextureCache {
  public:
    using Completion = std::function<void(const TexturePtr& texture)>;  // null on failure

    static TextureCache& shared();

    // Needs a renderer before textures can be made (the Stage sets it).
    void setRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }
    // Keeps every picture's pixels in main memory too, for the software compositor. Without a
    // renderer, pictures then live in main memory only.
    void setKeepPixels(bool keep) { keepPixels_ = keep; }
    bool keepsPixels() const { return keepPixels_; }
    // Lazy: load() reads only a PNG's size; its pixels are decoded when it is first drawn, the
    // pictures of one frame on several threads at once (see decodeLazy). Pictures never shown
    // (hidden overlays) are never decoded.
    void setLazy(bool lazy) { lazy_ = lazy; }
    bool isLazy() const { return lazy_; }
    // Lazy pictures handed out and not decoded yet.
    bool hasUndecoded() const { return undecoded_ > 0; }
    // Decodes the pictures, in parallel, and makes their textures (on this, the main thread).
    void decodeLazy(const std::vector<Texture*>& textures);
    // Threads used for decoding: the cores the process may use, at most 4.
    static unsigned decodeThreads();

    // Pixels per design unit of pictures whose atlas does not say otherwise. Default 1.
    void setDefaultDensity(float d) { defaultDensity_ = d; }
    float defaultDensity() const { return defaultDensity_; }

    // The cached texture, loading it now if needed; null when the file is missing or broken.
    // `density` overrides the default for this picture (atlases say theirs); a cached texture of
    // another density is loaded again.
    TexturePtr load(const std::string& path, std::optional<float> density = std::nullopt);
    TexturePtr find(const std::string& path) const;
    // A whole-texture frame of the picture, or the placeholder when it is missing.
    SpriteFramePtr frameForFile(const std::string& path);
    // Magenta-and-black checker of the given size (design units, density 1).
    SpriteFramePtr placeholder(Size size = {32.0f, 32.0f});
    // Makes a texture from a decoded surface (does not take the surface).
    TexturePtr fromSurface(SDL_Surface* surface, const std::string& name, float density);
    // Makes a texture of a premultiplied picture (composed pictures).
    TexturePtr fromBitmap(BitmapPtr bitmap, const std::string& name, float density);

    // Queues a decode on the loading thread. In deterministic mode (headless runs) the decode
    // happens at the next pump() instead, so runs repeat exactly.
    void loadAsync(const std::string& path, Completion done);
    // Delivers finished asynchronous loads. Called once per step by the Stage.
    void pump();
    std::size_t pendingAsync() const;
    void setDeterministic(bool d) { deterministic_ = d; }

    // Drops every cached texture (sprites keep what they hold).
    void clear();
    // Waits for the loading thread and frees everything; called at shutdown.
    void shutdown();
    std::size_t size() const { return textures_.size(); }
    // The asset paths of the cached pictures.
    std::vector<std::string> paths() const;

  private:
    TextureCache() = default;
    ~TextureCache();
    struct Request {
        std::uint64_t id;
        std::string path;
        std::filesystem::path file;
        Completion done;
        SDL_Surface* surface = nullptr;
        BitmapPtr bitmap;    // premultiplied by the decoder when pixels are kept
        bool taken = false;  // a decoder is on it
        bool finished = false;
        TexturePtr cached;  // already in the cache when asked
    };
    struct Decoded {
        SDL_Surface* surface = nullptr;  // when SDL draws it
        BitmapPtr bitmap;                // when our compositor draws it
    };
    // Decodes a file for SDL's renderer (`surface`), our compositor (`pixels`) or both.
    static Decoded decodeFile(const std::string& file, bool surface, bool pixels);
    void workerLoop();
    void startWorker();
    void deliver(Request& request);
    // Decodes the files on several threads (surfaces, and bitmaps when pixels are kept).
    void decodeFiles(std::vector<std::pair<std::string, Request*>>& jobs) const;
    // Makes the texture of a decoded surface (which it frees) and bitmap as fromSurface would.
    void realize(Texture& texture, SDL_Surface* surface, BitmapPtr bitmap);

    SDL_Renderer* renderer_ = nullptr;
    float defaultDensity_ = 1.0f;
    bool deterministic_ = false;
    bool keepPixels_ = false;
    bool lazy_ = false;
    std::size_t undecoded_ = 0;
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, SpriteFramePtr> placeholders_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Request>> requests_;  // in request order
    std::uint64_t nextId_ = 1;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace pine
