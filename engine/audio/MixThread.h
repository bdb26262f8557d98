// The thread the headless mix runs on, as a device's callback would: the frame thread fills a block
// (its voices as they stand, the levels, how many frames) and hands it over; the thread mixes blocks
// one after another, in the order they were handed in. Blocks are kept and filled again, so a steady
// frame hands its mix over without allocating. The thread is woken once a few blocks wait (or within
// 50 ms), not for every block. flush() wakes it and waits for every block handed in so far; the
// destructor mixes what is left and joins.
// Depends on: audio/Mixer, the standard library's threads.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

struct MixBlock {
    std::vector<Voice> voices;
    MixLevels levels;
    size_t frames = 0;
    bool capture = false;
};

class MixThread {
public:
    using Mix = std::function<void(MixBlock&)>;
    explicit MixThread(Mix mix);
    ~MixThread();
    MixThread(const MixThread&) = delete;
    MixThread& operator=(const MixThread&) = delete;

    // A block to fill, then hand over with post(); frame thread only, one at a time. Waits for the thread
    // to free one when every block is out (a few), so it must not be called holding a lock the mix takes.
    MixBlock& next();
    // How many blocks were ever made.
    size_t blocksMade() const { return blocks_.size(); }
    void post();
    // Blocks until every block posted before the call has been mixed.
    void flush();

private:
    void work(const std::stop_token& stop);

    Mix mix_;
    std::vector<std::unique_ptr<MixBlock>> blocks_;  // every block ever made
    MixBlock* filling_ = nullptr;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    std::vector<MixBlock*> free_;
    std::vector<MixBlock*> queued_;
    bool running_ = false;
    // Last, so that it is joined before the blocks it reads go.
    std::jthread thread_;
};

}  // namespace engine
