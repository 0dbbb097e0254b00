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
    // Waits for the pictures still decoding ahead of their first drawing (asked for with
    // loadAsync) and makes their textures.
    void finishAhead();
    // Threads decoding: the shared worker pool's, the waiting thread included; none in the
    // browser, where decodes run on the main thread (waited for, or one a pump()).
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

    // Starts decoding on the shared worker pool. The completion comes from pump() once the picture
    // is decoded; in deterministic mode (headless runs, recordings) at the next pump() whatever the
    // threads' progress, so runs repeat exactly: a lazy picture then completes with its size and
    // its pixels follow by its first drawing, which waits for them.
    void loadAsync(const std::string& path, Completion done);
    // Delivers finished asynchronous loads. Called once per step by the Stage.
    void pump();
    std::size_t pendingAsync() const;
    void setDeterministic(bool d) { deterministic_ = d; }

    // Drops every cached texture (sprites keep what they hold).
    void clear();
    // Waits for the decodes under way and frees everything; called at shutdown.
    void shutdown();
    std::size_t size() const { return textures_.size(); }
    // The asset paths of the cached pictures.
    std::vector<std::string> paths() const;

  private:
    TextureCache() = default;
    ~TextureCache();
    struct Decoded {
        SDL_Surface* surface = nullptr;  // when SDL draws it
        BitmapPtr bitmap;                // when our compositor draws it
    };
    // One file to decode on the decoding threads. Shared by whoever waits for it.
    struct Job {
        Job(std::string f, bool s, bool p, long long w)
            : file(std::move(f)), surface(s), pixels(p), weight(w) {}
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        std::string file;
        bool surface, pixels;  // what the decode makes (see decodeFile)
        long long weight;      // larger first, so that one big picture does not finish alone at the end
        bool finished = false;
        bool failed = false;  // finished with nothing decoded
        Decoded out;
    };
    using JobPtr = std::shared_ptr<Job>;
    struct Request {
        std::uint64_t id;
        std::string path;
        Completion done;
        JobPtr job;          // null when there is nothing to decode
        TexturePtr texture;  // known when asked: cached, or lazy with its pixels coming
    };
    // Decodes a file for SDL's renderer (`surface`), our compositor (`pixels`) or both.
    static Decoded decodeFile(const std::string& file, bool surface, bool pixels);
    // A pool task: decodes the heaviest queued job, if any.
    void decodeQueued();
    // Whether the shared pool has workers to decode on.
    static bool threaded();
    // Queues a decode and a pool task for it; `weight` orders the queue.
    JobPtr enqueue(const std::string& file, long long weight);
    // Queues a lazy picture's decode ahead of its first drawing.
    void decodeAhead(const TexturePtr& texture);
    // Makes the textures of the pictures decoded ahead whose decode has finished.
    void realizeFinishedAhead();
    // Decodes a queued job on this thread.
    void decodeHere(Job& job);
    // Blocks until every job is finished.
    void waitFor(const std::vector<Job*>& jobs);
    void deliver(Request& request);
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
    std::deque<std::shared_ptr<Request>> requests_;  // in request order; main thread only
    // Lazy pictures whose pixels are being decoded ahead; main thread only.
    std::map<const Texture*, std::pair<TexturePtr, JobPtr>> ahead_;
    std::uint64_t nextId_ = 1;

    // The decodes queued for the shared pool's workers.
    mutable std::mutex mutex_;
    std::condition_variable finished_;  // a job finished, or a task ended
    std::vector<JobPtr> queue_;         // not taken yet
    int posted_ = 0;                    // pool tasks not ended yet
};

}  // namespace pine
