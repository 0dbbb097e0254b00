#include "pine/PixelPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "pine/Bitmap.h"

using namespace pine;

// A picture's memory goes to the next picture of its size; what stays unused for a whole age
// in which other pictures were made is freed, and no more than the bound is ever kept.
TEST(PixelPool, HandsBackBlocksOfTheSameSizeWithinItsBound) {
    PixelPool::releaseAll();  // nothing left from other tests
    ASSERT_EQ(PixelPool::keptBytes(), 0u);
    const void* first = nullptr;
    {
        Bitmap big(1024, 600, Bitmap::Unset{});
        first = big.pixels.data();
    }
    const std::size_t kept = PixelPool::keptBytes();
    EXPECT_GE(kept, std::size_t{1024} * 600 * 4);
    {
        Bitmap again(1024, 600, Bitmap::Unset{});
        EXPECT_EQ(again.pixels.data(), first);
        EXPECT_EQ(PixelPool::keptBytes(), 0u);
    }
    { Bitmap small(64, 64); }
    EXPECT_EQ(PixelPool::keptBytes(), kept);  // small ones are not kept

    PixelPool::age();  // kept since this age began: stays
    EXPECT_GT(PixelPool::keptBytes(), 0u);
    PixelPool::age();  // nothing asked for since: not an age, stays
    EXPECT_EQ(PixelPool::keptBytes(), kept);
    {
        Bitmap other(800, 600, Bitmap::Unset{});  // another screen's picture
    }
    PixelPool::age();  // unused for a whole age: freed; the other picture's block stays
    EXPECT_GE(PixelPool::keptBytes(), std::size_t{800} * 600 * 4);
    EXPECT_LT(PixelPool::keptBytes(), kept);

    std::vector<void*> blocks;
    const std::size_t each = 16u << 20;
    for (std::size_t n = 0; n <= PixelPool::kMaxKeptBytes / each; ++n)
        blocks.push_back(PixelPool::take(each));
    for (void* b : blocks) PixelPool::give(b, each);
    EXPECT_LE(PixelPool::keptBytes(), PixelPool::kMaxKeptBytes);
    PixelPool::releaseAll();
    EXPECT_EQ(PixelPool::keptBytes(), 0u);
}
