#pragma once
// Pictures resampled once to the size and orientation they are drawn at, so that drawing them is
// a plain unscaled copy. Bounded: past its budget the pictures not drawn in the current frame go.

#include <cstdint>
#include <memory>
#include <unordered_map>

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

    explicit ResampleCache(std::size_t budgetBytes = 96u << 20) : budget_(budgetBytes) {}

    // The resampled picture (bilinear on premultiplied pixels), made now if needed.
    const Bitmap& get(const Key& key, const Bitmap& source);
    // Marks the start of a frame (pictures used since are kept when the budget is hit).
    void nextFrame() { ++frame_; }
    void clear();
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

    static std::unique_ptr<Bitmap> resample(const Key& key, const Bitmap& source);
    static std::unique_ptr<Bitmap> resampleTurned(const Key& key, const Bitmap& source);

  private:
    struct Hash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::unique_ptr<Bitmap> bitmap;
        std::uint64_t lastFrame = 0;
    };
    void trim();

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<Key, Entry, Hash> entries_;
};

}  // namespace pine
