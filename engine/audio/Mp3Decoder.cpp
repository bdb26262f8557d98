// Depends on: audio/Mp3Decoder, libmpg123.
#include "engine/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// The file as a seekable stream, so that mpg123 can read the encoder's length tag and trim the
// encoder's padding (gapless): a 3 s sound decodes to exactly 3 s when the tag is there.
struct MemoryStream {
    std::span<const unsigned char> bytes;
    size_t position = 0;
};

mpg123_ssize_t readStream(void* handle, void* buffer, size_t count) {
    auto* stream = static_cast<MemoryStream*>(handle);
    const size_t n = std::min(count, stream->bytes.size() - stream->position);
    std::memcpy(buffer, stream->bytes.data() + stream->position, n);
    stream->position += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekStream(void* handle, off_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(handle);
    const off_t size = static_cast<off_t>(stream->bytes.size());
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(stream->position)
                                            : size;
    const off_t target = base + offset;
    if (target < 0 || target > size) return -1;
    stream->position = static_cast<size_t>(target);
    return target;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

Handle openDecoder(MemoryStream& stream, std::string* error) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int result = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &result));
    if (!handle) {
        setError(error, "the MP3 decoder cannot start");
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // 16-bit output at the file's own rate; resampling is ours.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_replace_reader_handle(handle.get(), readStream, seekStream, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle.get(), &stream) != MPG123_OK) {
        setError(error, "the MP3 decoder cannot open the data");
        return nullptr;
    }
    return handle;
}

}  // namespace

std::shared_ptr<const Sound> decodeMp3(std::span<const unsigned char> bytes, int outputRate,
                                       std::string* error) {
    MemoryStream stream{bytes};
    Handle handle = openDecoder(stream, error);
    if (!handle) return nullptr;

    std::vector<int16_t> samples;
    long rate = 0;
    int channels = 0;
    std::vector<unsigned char> buffer(32768);
    while (true) {
        size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        if (done > 0 && channels > 0) {
            const auto* decoded = reinterpret_cast<const int16_t*>(buffer.data());
            samples.insert(samples.end(), decoded, decoded + done / sizeof(int16_t));
        }
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &newRate, &newChannels, &encoding);
            if (channels != 0 && (newRate != rate || newChannels != channels)) {
                setError(error, "the MP3 data changes its sample format midway");
                return nullptr;
            }
            rate = newRate;
            channels = newChannels;
            continue;
        }
        if (result == MPG123_OK) continue;
        if (result == MPG123_DONE || result == MPG123_NEED_MORE) break;
        if (samples.empty()) {
            setError(error, mpg123_plain_strerror(result));
            return nullptr;
        }
        break;  // a damaged tail: keep what decoded
    }
    if (channels < 1 || channels > 2 || rate <= 0 || samples.size() < static_cast<size_t>(channels)) {
        setError(error, "no MP3 audio in the data");
        return nullptr;
    }
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));

    auto sound = std::make_shared<Sound>();
    sound->channels = channels;
    sound->samples = resampleLinear(samples, channels, static_cast<int>(rate), outputRate);
    return sound;
}

std::vector<int16_t> resampleLinear(const std::vector<int16_t>& samples, int channels, int fromRate,
                                    int toRate) {
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || channels <= 0) return samples;
    const auto width = static_cast<size_t>(channels);
    const size_t inFrames = samples.size() / width;
    if (inFrames == 0) return {};
    const auto from = static_cast<uint64_t>(fromRate);
    const auto to = static_cast<uint64_t>(toRate);
    const size_t outFrames = static_cast<size_t>((static_cast<uint64_t>(inFrames) * to + from / 2) / from);
    std::vector<int16_t> out(outFrames * width);
    for (size_t frame = 0; frame < outFrames; ++frame) {
        // Exact source position frame * from / to, kept in integers so long sounds do not drift.
        const uint64_t numerator = static_cast<uint64_t>(frame) * from;
        const size_t first = std::min(static_cast<size_t>(numerator / to), inFrames - 1);
        const size_t next = std::min(first + 1, inFrames - 1);
        const float weight = static_cast<float>(numerator % to) / static_cast<float>(to);
        for (size_t channel = 0; channel < width; ++channel) {
            const float a = samples[first * width + channel];
            const float b = samples[next * width + channel];
            out[frame * width + channel] = static_cast<int16_t>(std::lround(a + (b - a) * weight));
        }
    }
    return out;
}

}  // namespace engine
