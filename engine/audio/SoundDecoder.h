// Sound effects decoded off the frame thread. A PendingSound is one file's decode, shared between the
// worker that runs it and the audio engine that waits for its samples; the SoundDecoder's workers run
// decodes in the order they were handed in. Whoever needs the samples before a worker has begun decodes
// them itself rather than wait idle. The decoder's destructor stops its workers and joins them (each ends
// the decode it is on); a decode no worker began is run later by whoever waits for it.
// Nothing here logs: the audio engine reports failures, on the frame thread.
// Depends on: audio/Mp3Decoder, the standard library's threads.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class PendingSound {
public:
    // The file's bytes, decoded at the output rate.
    PendingSound(std::string bytes, int outputRate);
    PendingSound(const PendingSound&) = delete;
    PendingSound& operator=(const PendingSound&) = delete;

    // Decodes unless another thread has begun (then returns false at once).
    bool run();
    // True once the decode has ended; never blocks.
    bool ended() const { return state_.load(std::memory_order_acquire) == State::Ended; }
    // Blocks until the decode has ended, decoding here when no worker has begun it (then true).
    bool wait();

    // After the end: the sound, or null with the reason in error().
    const std::shared_ptr<const Sound>& sound() const { return sound_; }
    const std::string& error() const { return error_; }
    // The file's size and, when its header says it should be longer, the length it gives.
    size_t size() const { return size_; }
    std::optional<size_t> wholeSize() const { return wholeSize_; }

private:
    enum class State { Queued, Running, Ended };

    std::atomic<State> state_{State::Queued};
    std::mutex mutex_;
    std::condition_variable endedSignal_;
    std::string bytes_;
    int outputRate_;
    size_t size_;
    std::optional<size_t> wholeSize_;
    std::shared_ptr<const Sound> sound_;
    std::string error_;
};

class SoundDecoder {
public:
    // No workers: each decode runs in decode() itself (a test's decoder may hold them instead).
    explicit SoundDecoder(int workers);
    virtual ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Queues the decode for the next free worker.
    virtual void decode(std::shared_ptr<PendingSound> sound);
    // Blocks until every decode handed in has ended, or for `timeout` at most; true when they have.
    virtual bool waitIdle(std::chrono::nanoseconds timeout);

private:
    void work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<PendingSound>> queue_;
    size_t running_ = 0;
    // Last, so that they are joined before the queue they read goes.
    std::vector<std::jthread> workers_;
};

}  // namespace engine
