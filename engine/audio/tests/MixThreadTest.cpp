// The headless mix thread's hand-over: blocks handed in faster than they are mixed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/MixThread.h"

namespace {

// The frame thread waits for a free block rather than making new ones without end (frames run back to
// back headless), and every block is still mixed once, in the order it was handed in.
TEST(MixThread, BlocksHandedInFasterThanMixedAreReusedAndAllMixedInOrder) {
    std::vector<size_t> mixed;  // written by the mix thread, read once flush() has returned
    engine::MixThread thread([&](engine::MixBlock& block) {
        volatile double slower = 0;  // mixing takes longer than handing a block in
        for (int i = 0; i < 20000; ++i) slower = slower + i;
        mixed.push_back(block.frames);
    });
    constexpr size_t kBlocks = 200;
    for (size_t i = 0; i < kBlocks; ++i) {
        thread.next().frames = i;
        thread.post();
    }
    thread.flush();
    EXPECT_LE(thread.blocksMade(), 8u);
    ASSERT_EQ(mixed.size(), kBlocks);
    for (size_t i = 0; i < kBlocks; ++i) EXPECT_EQ(mixed[i], i);
}

}  // namespace
