// Depends on: platform/Image, platform/PictureCodec (set up here before any worker, its per-thread memory).
#include "engine/render/ImageDecoder.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/PictureCodec.h"

namespace engine {

namespace {
std::atomic<uint64_t> decodeCount{0};
}  // namespace

PendingImage::PendingImage(std::string bytes, int width, int height)
    : bytes_(std::move(bytes)), width_(width), height_(height) {}

uint64_t PendingImage::decodesRun() {
    return decodeCount.load(std::memory_order_relaxed);
}

void PendingImage::run() {
    State queued = State::Queued;
    if (!state_.compare_exchange_strong(queued, State::Running, std::memory_order_acq_rel)) return;
    decodeCount.fetch_add(1, std::memory_order_relaxed);
    std::string error;
    std::optional<Image> image =
        decodeImage({reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}, &error);
    if (image && (image->width != width_ || image->height != height_)) {
        error = std::to_string(image->width) + " x " + std::to_string(image->height) +
                " pixels where its header says " + std::to_string(width_) + " x " + std::to_string(height_);
        image.reset();
    }
    {
        const std::lock_guard lock(mutex_);
        image_ = std::move(image);
        error_ = std::move(error);
        std::string().swap(bytes_);
        state_.store(State::Ended, std::memory_order_release);
    }
    endedSignal_.notify_all();
}

void PendingImage::wait() {
    run();
    std::unique_lock lock(mutex_);
    endedSignal_.wait(lock, [this] { return ended(); });
}

std::optional<Image> PendingImage::takeImage() {
    return std::exchange(image_, std::nullopt);
}

int ImageDecoder::defaultWorkerCount() {
    constexpr int kMostWorkers = 4;
    if (const char* chosen = std::getenv("ENGINE_DECODE_WORKERS"); chosen && *chosen) {
        char* end = nullptr;
        const long count = std::strtol(chosen, &end, 10);
        if (*end == '\0' && count >= 0 && count <= kMostWorkers) return static_cast<int>(count);
    }
    const int threads = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(threads - 1, 0, kMostWorkers);
}

ImageDecoder::ImageDecoder(int workers) {
    if (workers <= 0) return;
    // The decoders may set themselves up on first use without a lock: done here, once.
    preparePictureDecoders();
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

ImageDecoder::~ImageDecoder() {
    // All are told first, so that none goes on through the queue while another is joined.
    for (std::jthread& worker : workers_) worker.request_stop();
    workers_.clear();
}

std::shared_ptr<PendingImage> ImageDecoder::decode(std::string bytes, int width, int height) {
    auto pending = std::make_shared<PendingImage>(std::move(bytes), width, height);
    if (workers_.empty()) {
        pending->run();
        return pending;
    }
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(pending);
    }
    wake_.notify_one();
    return pending;
}

void ImageDecoder::work(const std::stop_token& stop) {
    // A failed decode's message may sit in thread-local memory that only this frees at our exit.
    struct DecoderThreadCleanup {
        ~DecoderThreadCleanup() { releasePictureDecoderThread(); }
    } cleanup;
    for (;;) {
        std::shared_ptr<PendingImage> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return !queue_.empty(); });
            if (stop.stop_requested()) return;  // what is left is decoded by whoever waits for it
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        next->run();  // returns at once when the frame thread has already taken it
    }
}

}  // namespace engine
