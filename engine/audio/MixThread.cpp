// Depends on: audio/MixThread.
#include "engine/audio/MixThread.h"

#include <chrono>

namespace engine {

namespace {
// The thread is woken once a few blocks wait, as a device's callback runs once a buffer and not once a
// frame: a wake is a system call on the frame thread. Blocks left waiting are mixed within the
// longest wait anyway, and flush() wakes the thread at once.
constexpr size_t kBlocksPerWake = 4;
// Frames that run faster than the mix (headless, back to back) wait for a block once this many are out,
// as a frame waits on a full device buffer, instead of making blocks without end.
constexpr size_t kMostBlocks = 2 * kBlocksPerWake;
constexpr auto kLongestWait = std::chrono::milliseconds(50);
}  // namespace

MixThread::MixThread(Mix mix)
    : mix_(std::move(mix)), thread_([this](const std::stop_token& stop) { work(stop); }) {}

MixThread::~MixThread() {
    flush();
    thread_.request_stop();
}

MixBlock& MixThread::next() {
    {
        std::unique_lock lock(mutex_);
        if (free_.empty() && blocks_.size() >= kMostBlocks) {
            wake_.notify_one();
            done_.wait(lock, [this] { return !free_.empty(); });
        }
        if (!free_.empty()) {
            filling_ = free_.back();
            free_.pop_back();
        }
    }
    if (!filling_) {
        blocks_.push_back(std::make_unique<MixBlock>());
        filling_ = blocks_.back().get();
    }
    return *filling_;
}

void MixThread::post() {
    if (!filling_) return;
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(filling_);
        wake = queued_.size() >= kBlocksPerWake;
    }
    filling_ = nullptr;
    if (wake) wake_.notify_one();
}

void MixThread::flush() {
    std::unique_lock lock(mutex_);
    wake_.notify_one();
    done_.wait(lock, [this] { return queued_.empty() && !running_; });
}

void MixThread::work(const std::stop_token& stop) {
    std::vector<MixBlock*> taken;
    std::unique_lock lock(mutex_);
    while (true) {
        if (!wake_.wait_for(lock, stop, kLongestWait, [this] { return !queued_.empty(); })) {
            if (stop.stop_requested()) return;  // asked to stop with nothing left
            continue;
        }
        taken.swap(queued_);
        running_ = true;
        lock.unlock();
        for (MixBlock* block : taken) {
            mix_(*block);
            block->voices.clear();  // keeps its room, lets go of the sounds
        }
        lock.lock();
        free_.insert(free_.end(), taken.begin(), taken.end());
        taken.clear();
        running_ = false;
        done_.notify_all();  // a block is free again; flush() checks for itself whether all are mixed
    }
}

}  // namespace engine
