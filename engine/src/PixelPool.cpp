#include "pine/PixelPool.h"

#include <map>
#include <mutex>
#include <new>

namespace pine {

namespace {

struct Pool {
    std::mutex mutex;
    struct Block {
        void* memory;
        unsigned age;
    };
    std::multimap<std::size_t, Block> kept;  // by rounded size
    std::size_t keptBytes = 0;
    unsigned age = 0;
    bool askedSinceAge = false;  // a large block was asked for since the last age()
};

// Never destroyed: pictures held by other statics may still go at exit.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

// Sizes are rounded up so that pictures of nearly the same size share blocks.
std::size_t rounded(std::size_t bytes) {
    constexpr std::size_t grain = 64u << 10;
    return (bytes + grain - 1) / grain * grain;
}

}  // namespace

void* PixelPool::take(std::size_t bytes) {
    if (bytes < kMinBytes) return ::operator new(bytes);
    const std::size_t size = rounded(bytes);
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        p.askedSinceAge = true;
        if (auto it = p.kept.find(size); it != p.kept.end()) {
            void* memory = it->second.memory;
            p.kept.erase(it);
            p.keptBytes -= size;
            return memory;
        }
    }
    return ::operator new(size);
}

void PixelPool::give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kMinBytes) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = rounded(bytes);
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (p.keptBytes + size <= kMaxKeptBytes) {
            p.kept.emplace(size, Pool::Block{block, p.age});
            p.keptBytes += size;
            return;
        }
    }
    ::operator delete(block);
}

void PixelPool::age() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    // Caches emptied twice with no picture made between (leaving one screen through another)
    // are one age: the blocks wait for the next screen that makes pictures.
    if (!p.askedSinceAge) return;
    p.askedSinceAge = false;
    for (auto it = p.kept.begin(); it != p.kept.end();) {
        if (it->second.age != p.age) {
            ::operator delete(it->second.memory);
            p.keptBytes -= it->first;
            it = p.kept.erase(it);
        } else {
            ++it;
        }
    }
    ++p.age;
}

void PixelPool::releaseAll() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    for (auto& [size, block] : p.kept) ::operator delete(block.memory);
    p.kept.clear();
    p.keptBytes = 0;
}

std::size_t PixelPool::keptBytes() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.keptBytes;
}

}  // namespace pine
