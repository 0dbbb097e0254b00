#pragma once
// Pictures resampled once to the size and orientation they are drawn at, so that drawing them is
// a plain unscaled copy. Bounded: past its budget the pictures longest undrawn go.
// A turned picture's other turns can be prepared ahead on a worker thread (warmTurns); they come
// out exactly as if made when first asked for, so what is drawn does not depend on timing.

#include <atomic>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pine/Bitmap.h"

namespace pine {

class ResampleCache {
  public:
    // A region of a source picture drawn w x h pixels. The region's u axis runs along the drawn x
    // axis, or along y when `swap`; `flipX` / `flipY` mirror the drawn picture.
    // A turned picture (turn >= 0) is the region drawn w x h, turned clockwise by turn steps of
    // kTurnStep degrees (mirrored first when `flipX`; `swap` for a frame stored turned in its
    // atlas), centred in its bitmap.
    struct Key {
        std::uint64_t source;
        int rx, ry, rw, rh;
        int w, h;
        bool swap, flipX, flipY;
        int turn = -1;
        bool operator==(const Key&) const = default;
    };
    static constexpr int kTurnSteps = 180;
    static constexpr float kTurnStep = 360.0f / kTurnSteps;

    // Packed, a typical battle's pictures take some 20 MB and a crowded one's (50 turrets) about 80;
    // past the budget the turns come on demand more often (frame_bench, FRAME_BENCH_CACHE_MB).
    explicit ResampleCache(std::size_t budgetBytes = 32u << 20) : budget_(budgetBytes) {}
    ~ResampleCache();
    ResampleCache(const ResampleCache&) = delete;
    ResampleCache& operator=(const ResampleCache&) = delete;

    // The resampled picture (bilinear on premultiplied pixels), made now if needed.
    const Bitmap& get(const Key& key, const Bitmap& source);
    // As get(), with the same bookkeeping and budget, but a picture not cached yet is only
    // reserved: its slot stays null until makeReserved(), so that a frame's new pictures can be
    // made together. `source` must outlive that call. The slot lives until the next frame.
    const std::unique_ptr<Bitmap>& reserve(const Key& key, const Bitmap& source);
    // Makes every reserved picture, several at a time on the worker pool.
    void makeReserved();
    // The size of the picture made for the key (turned pictures are larger than the quad).
    static std::pair<int, int> madeSize(const Key& key);
    // True when the key was asked about in an earlier frame too: pictures drawn once at a size
    // (a scaling or stretching animation) are better drawn without caching.
    bool seenBefore(const Key& key);
    // The picture when it is cached, else null (does not make it).
    const Bitmap* find(const Key& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : it->second.bitmap.get();
    }
    // Prepares the turns within kWarmReach steps of the turned picture `key` (turn >= 0, already
    // made) on a worker thread, the nearest first, so that a turning sprite finds its next steps
    // ready; asked again as the sprite turns on, it reaches further. Each turn once, and only
    // while the cache has never been full since it was last cleared and the turns fit in three
    // quarters of its budget. Keeps `source` alive until they are made.
    static constexpr int kWarmReach = 20;
    void warmTurns(const Key& key, BitmapPtr source);
    // Waits until the worker has made every turn asked for (tests, benchmarks).
    void waitForWarmTurns();
    // Marks the start of a frame (pictures used since are kept when the budget is hit); makes
    // what is still reserved.
    void nextFrame();
    void clear();
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    // A new budget, trimmed to at once when over it (benchmarks try several).
    void setBudget(std::size_t bytes) {
        budget_ = bytes;
        if (bytes_ > budget_) trim();
    }
    std::size_t size() const { return entries_.size(); }
    // Turned pictures made when asked for (not ahead), since the cache was made.
    std::size_t turnsMadeOnDemand() const { return turnsMade_; }
    // Of those: turns of a region and size not drawn turned before; turns asked of the warm-up that
    // it had not made yet; turns not asked for because the cache had been full. The rest were not
    // asked for because they did not fit in the warm-up's share of the budget, or were out of reach.
    std::size_t turnsFirstSeen() const { return turnsFirstSeen_; }
    std::size_t turnsNotReady() const { return turnsNotReady_; }
    std::size_t turnsWarmOff() const { return turnsWarmOff_; }

    static std::unique_ptr<Bitmap> resample(const Key& key, const Bitmap& source);
    // Runs work(y0, y1) over the rows [0, rows) of a picture of `pixels` pixels: split between this
    // thread and helpers when large (a window-sized background), whole here otherwise.
    static void forRows(int rows, long pixels, const std::function<void(int, int)>& work);

    // The rows of resample(key, source) one at a time, for pictures drawn once at a size.
    class Rows {
      public:
        Rows(const Key& key, const Bitmap& source);
        // Columns [x0, x1) of row y into out.
        void row(int y, int x0, int x1, std::uint32_t* out) const;

      private:
        struct Tap {
            int i0, i1;
            std::uint32_t w1;
        };
        Key key_;
        const Bitmap& src_;
        std::vector<Tap> tx_, ty_;
    };
    static std::unique_ptr<Bitmap> resampleTurned(const Key& key, const Bitmap& source);

  private:
    struct Hash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::unique_ptr<Bitmap> bitmap;  // null while reserved
        std::uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    struct Reserved {
        Key key;
        const Bitmap* source;
        Entry* entry;  // in entries_: kept, being used in this frame
    };
    static std::unique_ptr<Bitmap> make(const Key& key, const Bitmap& source);
    // A made picture as kept: packed when it has transparent ends to leave out.
    static std::unique_ptr<Bitmap> packed(std::unique_ptr<Bitmap> made);
    // Puts a made picture in its reserved slot, counting the bytes it really takes.
    void fill(const Reserved& r, std::unique_ptr<Bitmap> made);
    // Rows [y0, y1) of a resampled picture into out; true when all of them are opaque.
    static bool resampleRows(const Rows& rows, Bitmap& out, int y0, int y1);
    void trim();
    // Takes in the turns the worker has made.
    void adoptWarmed();
    void warmLoop();
    struct Warm {
        std::mutex mutex;
        std::condition_variable wake, idle;
        struct Job {
            Key key;
            BitmapPtr source;
            std::vector<int> turns;
            std::size_t each;  // the bytes counted for each turn in warmBytes_
        };
        std::deque<Job> jobs;
        std::vector<std::pair<Key, std::unique_ptr<Bitmap>>> done;
        std::size_t doneCounted = 0;  // of warmBytes_, for the turns in done
        std::atomic<bool> hasDone{false};
        bool busy = false;
        bool stopping = false;
        std::uint64_t generation = 0;  // clear() drops the work asked for before it
        std::thread thread;
    };

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t turnsMade_ = 0;
    std::size_t turnsFirstSeen_ = 0;
    std::size_t turnsNotReady_ = 0;
    std::size_t turnsWarmOff_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<Key, Entry, Hash> entries_;
    std::vector<Reserved> reserved_;
    std::unordered_map<Key, std::uint64_t, Hash> seen_;  // the first frame each key was asked about
    std::unique_ptr<Warm> warm_;                         // started on first use
    // Per picture and size (turn 0), the turns made or asked for.
    std::unordered_map<Key, std::bitset<kTurnSteps>, Hash> warmed_;
    std::size_t warmBytes_ = 0;
    bool trimmed_ = false;  // since the last clear()  // of turns asked for, not taken in yet
};

}  // namespace pine
