#pragma once
// Memory for large pictures, kept when a picture goes and handed to the next picture of the same
// size: a battle loaded again (the next level, a retry) decodes into memory that is already
// mapped instead of faulting in tens of megabytes anew. Bounded; blocks that stay unused from one
// age() to the next while other large blocks were asked for are freed. Safe from any thread.

#include <cstddef>

namespace pine {

class PixelPool {
  public:
    // Blocks of at least this many bytes are pooled; smaller ones come from the heap as usual.
    static constexpr std::size_t kMinBytes = 1u << 20;
    // At most this many bytes are kept unused.
    static constexpr std::size_t kMaxKeptBytes = 128u << 20;

    static void* take(std::size_t bytes);
    static void give(void* block, std::size_t bytes) noexcept;
    // Frees the blocks kept since before the previous call (called when the caches empty). A call
    // with no large block asked for since the previous one does nothing.
    static void age();
    // Frees every kept block.
    static void releaseAll();
    static std::size_t keptBytes();
};

}  // namespace pine
