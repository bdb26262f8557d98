// One thread that runs jobs one after another, in the order they were handed in: the headless mix runs
// there, so the frame thread only hands it each frame's voices. flush() waits for everything handed in
// so far; the destructor runs what is left and joins.
// Depends on: the standard library's threads.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class SerialWorker {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(std::function<void()> job);
    // Blocks until every job posted before the call has run.
    void flush();

private:
    void work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    // Last, so that it is joined before the queue it reads goes.
    std::jthread thread_;
};

}  // namespace engine
