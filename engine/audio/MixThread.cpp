// Depends on: audio/MixThread.
#include "engine/audio/MixThread.h"

namespace engine {

MixThread::MixThread(Mix mix)
    : mix_(std::move(mix)), thread_([this](const std::stop_token& stop) { work(stop); }) {}

MixThread::~MixThread() {
    flush();
    thread_.request_stop();
}

MixBlock& MixThread::next() {
    {
        const std::lock_guard lock(mutex_);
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
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(filling_);
    }
    filling_ = nullptr;
    wake_.notify_one();
}

void MixThread::flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queued_.empty() && !running_; });
}

void MixThread::work(const std::stop_token& stop) {
    std::vector<MixBlock*> taken;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, stop, [this] { return !queued_.empty(); });
        if (queued_.empty()) return;  // asked to stop with nothing left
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
        if (queued_.empty()) done_.notify_all();
    }
}

}  // namespace engine
