// Depends on: audio/SerialWorker.
#include "engine/audio/SerialWorker.h"

namespace engine {

// Runs posted jobs in order on one thread. Posting queues a job and wakes the thread; flushing
// waits until the queue is empty and no job is running. Destruction flushes before it requests the
// stop.
SerialWorker::SerialWorker() : thread_([this](const std::stop_token& stop) { work(stop); }) {}

SerialWorker::~SerialWorker() {
    flush();
    thread_.request_stop();
}

void SerialWorker::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialWorker::flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void SerialWorker::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (jobs_.empty()) return;  // asked to stop with nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Unlocked so that jobs can be posted meanwhile; running_ tells flush that the popped job
        // is unfinished.
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        if (jobs_.empty()) done_.notify_all();
    }
}

}  // namespace engine
