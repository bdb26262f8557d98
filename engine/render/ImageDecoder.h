// Pictures decoded off the frame thread, so that building a scene does not stop the frame while its PNGs
// are decoded. Each picture is a PendingImage that its texture holds; whoever needs the pixels waits for
// that one picture only, and decodes it itself when no worker has begun it yet, rather than sit idle.
// The decoder belongs to the engine context; its destructor stops the workers and joins them (each ends
// the picture it is on). A picture that no worker began is decoded later by whoever waits for it.
// Nothing here logs: the texture and its cache report failures, on the frame thread.
// Depends on: platform/Image, the standard library's threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Image.h"

namespace engine {

// One picture's decode, shared between the decoder's queue and the texture that waits for it. Every
// call but the decode itself belongs to the frame thread.
class PendingImage {
public:
    // The encoded picture and the size its header declares; a decode of any other size is a failure.
    PendingImage(std::string bytes, int width, int height);
    PendingImage(const PendingImage&) = delete;
    PendingImage& operator=(const PendingImage&) = delete;

    // True once the decode has ended; never blocks.
    bool ended() const { return state_.load(std::memory_order_acquire) == State::Ended; }
    // Blocks until the decode has ended, decoding here when no worker has begun it.
    void wait();
    // After wait(): the picture, moved out (nothing the second time or when the decode failed).
    std::optional<Image> takeImage();
    // After wait(): why the decode failed, or empty.
    const std::string& error() const { return error_; }
    // True the first time only: the caller is the one that reports the failure.
    bool claimReport() { return !std::exchange(reported_, true); }
    // Pictures decoded in this process so far, on any thread (tests count the decodes a run needs).
    static uint64_t decodesRun();

private:
    friend class ImageDecoder;
    enum class State { Queued, Running, Ended };
    // Decodes unless another thread has begun; returns at once in that case.
    void run();

    std::atomic<State> state_{State::Queued};
    std::mutex mutex_;
    std::condition_variable endedSignal_;
    std::string bytes_;
    int width_;
    int height_;
    std::optional<Image> image_;
    std::string error_;
    bool reported_ = false;
};

class ImageDecoder {
public:
    // The workers for this machine: one fewer than its hardware threads, at most four (none on one).
    // ENGINE_DECODE_WORKERS (0 to 4) sets the count instead: 0 where no thread may start (emulators).
    static int defaultWorkerCount();
    // With no workers, every picture is decoded in decode() itself.
    explicit ImageDecoder(int workers = defaultWorkerCount());
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    int workerCount() const { return static_cast<int>(workers_.size()); }
    // Starts decoding a picture of the declared size (positive, at most kMaxImageSide a side); never null.
    std::shared_ptr<PendingImage> decode(std::string bytes, int width, int height);

private:
    void work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::shared_ptr<PendingImage>> queue_;
    // Last, so that they are joined before the queue they read goes.
    std::vector<std::jthread> workers_;
};

}  // namespace engine
