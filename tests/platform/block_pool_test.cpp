// The storage of the scene's objects and components gives a block back out for any size of
// its class, whole (the sanitizers see a write past a block), and on another thread than the
// one that took it.

#include "platform/block_pool.h"

#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Fills a block with its whole size, as the object made in it would.
void* takeFilled(std::size_t size) {
    void* block = platform::takeBlock(size);
    std::memset(block, 0xab, size);
    return block;
}

TEST(BlockPool, GivesABlockBackOutForEverySizeOfItsClass) {
    const std::size_t step = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    struct Case {
        std::size_t givenBack;
        std::size_t asked;
    };
    for (const Case& c : std::vector<Case>{
             {1, step}, {step + 1, 2 * step}, {2 * step, step + 1}, {200, 208}, {2040, 2048}}) {
        void* given = takeFilled(c.givenBack);
        platform::giveBackBlock(given, c.givenBack);
        void* taken = takeFilled(c.asked);
        EXPECT_EQ(taken, given) << c.givenBack << " given back, " << c.asked << " asked";
        platform::giveBackBlock(taken, c.asked);
    }
}

TEST(BlockPool, KeepsClassesApartAndLeavesLargeBlocksToTheAllocator) {
    const std::size_t step = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    void* small = takeFilled(step);
    platform::giveBackBlock(small, step);
    void* larger = takeFilled(step + 1);
    EXPECT_NE(larger, small);
    platform::giveBackBlock(larger, step + 1);

    void* huge = takeFilled(4096);
    platform::giveBackBlock(huge, 4096);
    void* again = takeFilled(4096);
    platform::giveBackBlock(again, 4096);
}

TEST(BlockPool, ABlockTakenOnOneThreadIsKeptByTheOneThatGivesItBack) {
    void* block = nullptr;
    std::thread([&] { block = takeFilled(48); }).join();
    platform::giveBackBlock(block, 48);
    void* taken = takeFilled(48);
    EXPECT_EQ(taken, block);
    platform::giveBackBlock(taken, 48);

    // A thread's kept blocks go with it; what it gives back after its own have gone, at its
    // end, is freed.
    std::thread([] {
        void* kept = takeFilled(64);
        platform::giveBackBlock(kept, 64);
    }).join();
}

}  // namespace
