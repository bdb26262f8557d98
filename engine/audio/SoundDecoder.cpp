// Depends on: audio/SoundDecoder, audio/Mp3Decoder.
#include "engine/audio/SoundDecoder.h"

#include <span>

#include "engine/audio/Mp3Decoder.h"

namespace engine {

// Decodes sound files on worker threads, or on the thread that needs the result first. An atomic
// state lets exactly one caller of run() claim a decode; the others return at once or block in
// wait(). Workers take entries from a shared queue, and an entry already claimed elsewhere costs
// them nothing. Results may be read only after the decode has ended.
PendingSound::PendingSound(std::string bytes, int outputRate)
    : bytes_(std::move(bytes)), outputRate_(outputRate), size_(bytes_.size()) {}

bool PendingSound::run() {
    State queued = State::Queued;
    if (!state_.compare_exchange_strong(queued, State::Running, std::memory_order_acq_rel)) return false;
    const auto data = std::span(reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size());
    std::string error;
    std::shared_ptr<const Sound> sound = decodeMp3(data, outputRate_, &error);
    const std::optional<size_t> whole = mp3TaggedLength(data);
    {
        const std::lock_guard lock(mutex_);
        sound_ = std::move(sound);
        error_ = std::move(error);
        // Set only when the file is cut short: 4000 bytes with a header giving 5000 stores 5000.
        if (whole && size_ < *whole) wholeSize_ = whole;
        std::string().swap(bytes_);
        // Stored under the mutex so that a waiter cannot miss the signal between its check and its
        // sleep. The release order makes the results visible to a thread that sees ended() return
        // true.
        state_.store(State::Ended, std::memory_order_release);
    }
    endedSignal_.notify_all();
    return true;
}

bool PendingSound::wait() {
    const bool here = run();
    std::unique_lock lock(mutex_);
    endedSignal_.wait(lock, [this] { return ended(); });
    return here;
}

SoundDecoder::SoundDecoder(int workers) {
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

SoundDecoder::~SoundDecoder() {
    // All are told first, so that none goes on through the queue while another is joined.
    for (std::jthread& worker : workers_) worker.request_stop();
    // Destroying each jthread joins it.
    workers_.clear();
}

void SoundDecoder::decode(std::shared_ptr<PendingSound> sound) {
    if (workers_.empty()) {
        sound->run();
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(sound));
    }
    wake_.notify_one();
}

bool SoundDecoder::waitIdle(std::chrono::nanoseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && running_ == 0; });
}

void SoundDecoder::work(const std::stop_token& stop) {
    while (true) {
        std::shared_ptr<PendingSound> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return !queue_.empty(); });
            if (stop.stop_requested()) return;  // what is left is decoded by whoever waits for it
            next = std::move(queue_.front());
            queue_.pop_front();
            // Counted under the same lock as the pop, so waitIdle cannot see an empty queue while
            // this decode is uncounted.
            ++running_;
        }
        next->run();  // returns at once when the frame thread has already taken it
        {
            const std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

}  // namespace engine
