// Depends on: audio/Mp3Decoder, libmpg123.
#include "engine/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// Turns MP3 bytes held in memory into 16-bit samples at the output rate, in slices or whole.
// libmpg123 pulls bytes through two callbacks; each read then passes through the resampler into a
// buffer of ready output frames, from which slices are handed out. Opening a stream already reads
// up to the first audio, so the channel count and rate are known before a caller sees it. The
// whole-file path drains such a stream. The encoder's byte length is found separately, by scanning
// the header without decoding.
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
    // This cannot wrap, because position never passes the size: reads are capped here and
    // seekStream refuses targets beyond the end. At the end n is 0, which mpg123 takes as end of
    // file.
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
    // A target equal to the size is allowed, as a seek to the very end needs it. A refused seek
    // leaves position where it was.
    if (target < 0 || target > size) return -1;
    stream->position = static_cast<size_t>(target);
    return target;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The handle keeps the address of `stream`, so the caller must keep that object alive and in place
// for as long as the handle lives.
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
    // The call above cleared every accepted format, so each rate is allowed again with 16-bit
    // samples only. readMore relies on that when it reads the buffer as int16_t.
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

// One read: about two MPEG frames of stereo output, so that a slice costs little.
constexpr size_t kReadBytes = 2 * 1152 * 2 * sizeof(int16_t);

}  // namespace

// --- Resampling ---

LinearResampler::LinearResampler(int channels, int fromRate, int toRate)
    : width_(static_cast<size_t>(std::max(channels, 1))),
      from_(static_cast<uint64_t>(std::max(fromRate, 1))),
      to_(static_cast<uint64_t>(std::max(toRate, 1))) {
    if (fromRate <= 0 || toRate <= 0) to_ = from_;  // nothing sensible to convert: copy
}

void LinearResampler::push(std::span<const int16_t> samples, std::vector<int16_t>& out) {
    source_.insert(source_.end(), samples.begin(), samples.end());
    // The division leaves out a trailing partial frame, which stays in source_ until a later push
    // completes it.
    sourceFrames_ = sourceBase_ + source_.size() / width_;
    produce(out, false);
}

void LinearResampler::finish(std::vector<int16_t>& out) {
    produce(out, true);
}

// Each output frame is blended from two neighbouring source frames, weighted by the remainder.
// From 22050 to 44100, output frame 3 has numerator 66150, so first is 1 and the weight is 22050 /
// 44100 = 0.5: halfway between source frames 1 and 2.
void LinearResampler::produce(std::vector<int16_t>& out, bool ended) {
    const uint64_t total = sourceFrames_;
    if (from_ == to_) {
        const size_t whole = static_cast<size_t>(total - sourceBase_) * width_;
        out.insert(out.end(), source_.begin(), source_.begin() + static_cast<std::ptrdiff_t>(whole));
        source_.erase(source_.begin(), source_.begin() + static_cast<std::ptrdiff_t>(whole));
        sourceBase_ = total;
        return;
    }
    // The output length is known only once the source has ended, and is rounded to the nearest
    // frame: 2 source frames from 22050 to 44100 give (88200 + 11025) / 22050 = 4. Before that,
    // the loop stops when it runs out of source frames.
    const uint64_t outTotal = ended ? (total * to_ + from_ / 2) / from_ : UINT64_MAX;
    while (outFrame_ < outTotal && total > 0) {
        // Exact source position outFrame_ * from / to, kept in integers so long sounds do not drift.
        const uint64_t numerator = outFrame_ * from_;
        uint64_t first = numerator / to_;
        uint64_t next = first + 1;
        if (ended) {
            // No later frame will come, so positions past the last source frame repeat it. With 2
            // source frames, output frame 3 of the doubling case gets first = 1 and next = 1.
            first = std::min(first, total - 1);
            next = std::min(first + 1, total - 1);
        } else if (next >= total) {
            break;  // wait for the next source frame
        }
        const float weight = static_cast<float>(numerator % to_) / static_cast<float>(to_);
        const size_t a0 = static_cast<size_t>(first - sourceBase_) * width_;
        const size_t b0 = static_cast<size_t>(next - sourceBase_) * width_;
        for (size_t channel = 0; channel < width_; ++channel) {
            const float a = source_[a0 + channel];
            const float b = source_[b0 + channel];
            out.push_back(static_cast<int16_t>(std::lround(a + (b - a) * weight)));
        }
        ++outFrame_;
    }
    // Source frames before the one the next output frame starts from are not needed again.
    const uint64_t keepFrom = std::min(outFrame_ * from_ / to_, total > 0 ? total - 1 : 0);
    // Erasing shifts the rest of the vector down, so it waits until more than 4096 frames can go.
    // keepFrom is at most total - 1, so the last source frame stays available for the next push or
    // for finish.
    if (keepFrom > sourceBase_ + 4096) {
        source_.erase(source_.begin(),
                      source_.begin() + static_cast<std::ptrdiff_t>((keepFrom - sourceBase_) * width_));
        sourceBase_ = keepFrom;
    }
}

std::vector<int16_t> resampleLinear(const std::vector<int16_t>& samples, int channels, int fromRate,
                                    int toRate) {
    std::vector<int16_t> out;
    LinearResampler resampler(channels, fromRate, toRate);
    resampler.push(samples, out);
    resampler.finish(out);
    return out;
}

// --- Streaming ---

struct Mp3Stream::Decoder {
    std::shared_ptr<const std::string> bytes;
    MemoryStream stream;
    // Declared last and so destroyed first: the handle closes while the reader state and the bytes
    // it points to still exist.
    Handle handle;
};

Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<Mp3Stream> Mp3Stream::open(std::string bytes, int outputRate, std::string* error) {
    return open(std::make_shared<const std::string>(std::move(bytes)), outputRate, error);
}

std::unique_ptr<Mp3Stream> Mp3Stream::open(std::shared_ptr<const std::string> bytes, int outputRate,
                                           std::string* error) {
    if (!bytes) bytes = std::make_shared<const std::string>();
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream());
    stream->decoder_ = std::make_unique<Decoder>();
    Decoder& decoder = *stream->decoder_;
    decoder.bytes = std::move(bytes);
    decoder.stream.bytes =
        std::span(reinterpret_cast<const unsigned char*>(decoder.bytes->data()), decoder.bytes->size());
    decoder.handle = openDecoder(decoder.stream, error);
    if (!decoder.handle) return nullptr;
    stream->outputRate_ = outputRate;
    stream->buffer_.resize(kReadBytes);
    // One read may only announce the format, so this repeats until audio arrives or the data ends.
    // What it decodes stays in ready_ for the first decode call.
    while (!stream->decodedAny_ && stream->readMore(error)) {
    }
    if (!stream->decodedAny_) {
        if (error && error->empty()) *error = "no MP3 audio in the data";
        return nullptr;
    }
    // A short file may have ended in the loop above, which resets decoder_. The expected length
    // then stays 0, meaning unknown.
    if (stream->decoder_ && stream->rate_ > 0) {
        const off_t length = mpg123_length(stream->decoder_->handle.get());
        // The added 1 covers the fraction the division drops: 1000 frames from 44100 to 48000 come
        // to 1088.4, stored as 1088 + 1 = 1089.
        if (length > 0)
            stream->expectedFrames_ =
                static_cast<size_t>(static_cast<uint64_t>(length) * static_cast<uint64_t>(outputRate) /
                                    static_cast<uint64_t>(stream->rate_)) +
                1;
    }
    return stream;
}

bool Mp3Stream::readMore(std::string* error) {
    if (ended_) return false;
    size_t done = 0;
    const int result = mpg123_read(decoder_->handle.get(), buffer_.data(), buffer_.size(), &done);
    // Samples are pushed before the result is examined, because they belong to the format already
    // known, while a format change applies to later reads.
    if (done > 0 && channels_ > 0) {
        const auto* decoded = reinterpret_cast<const int16_t*>(buffer_.data());
        resampler_->push(std::span(decoded, done / sizeof(int16_t)), ready_);
        // A single source frame counts as audio even while the resampler holds it back, waiting
        // for its neighbour.
        decodedAny_ =
            decodedAny_ || !ready_.empty() || done >= sizeof(int16_t) * static_cast<size_t>(channels_);
    }
    if (result == MPG123_NEW_FORMAT) {
        long newRate = 0;
        int newChannels = 0;
        int encoding = 0;
        mpg123_getformat(decoder_->handle.get(), &newRate, &newChannels, &encoding);
        if (channels_ != 0 && (newRate != rate_ || newChannels != channels_)) {
            setError(error, "the MP3 data changes its sample format midway");
            brokeOff_ = true;
        } else if (newChannels < 1 || newChannels > 2 || newRate <= 0) {
            setError(error, "no MP3 audio in the data");
            brokeOff_ = true;
        } else {
            rate_ = newRate;
            channels_ = newChannels;
            resampler_ = std::make_unique<LinearResampler>(channels_, static_cast<int>(rate_), outputRate_);
            return true;
        }
    } else if (result == MPG123_OK) {
        return true;
    } else if (result != MPG123_DONE && result != MPG123_NEED_MORE && !decodedAny_) {
        setError(error, mpg123_plain_strerror(result));
    }
    // The end, or a damaged tail: what decoded so far is the sound.
    ended_ = true;
    if (resampler_) resampler_->finish(ready_);
    // The handle and this stream's share of the bytes go as soon as the end is reached. The ended_
    // check at the top keeps later calls away from the null pointer.
    decoder_.reset();
    return false;
}

// Hands out everything ready, so the last read can take the result past the request. The width is
// not 0 here, since open only returns a stream whose format is known.
size_t Mp3Stream::decode(size_t frames, std::vector<int16_t>& out) {
    const auto width = static_cast<size_t>(channels_);
    while (ready_.size() < frames * width && readMore(nullptr)) {
    }
    const size_t handed = ready_.size() / width;
    out.insert(out.end(), ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(handed * width));
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(handed * width));
    return handed;
}

// --- The encoder's info frame ---

std::optional<size_t> mp3TaggedLength(std::span<const unsigned char> bytes) {
    size_t start = 0;
    // An ID3v2 tag first: "ID3", version, flags, then its size in four 7-bit bytes.
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // Seven bits per byte: size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts
        // at 10 + 257 = 267.
        start = 10 + (size_t{bytes[6]} << 21 | size_t{bytes[7]} << 14 | size_t{bytes[8]} << 7 | bytes[9]);
    }
    // The info frame's mark lies within the first frame's side information: "Xing" or "Info", then
    // flags (bit 0: a frame count follows, bit 1: a byte count), big-endian.
    const size_t end = std::min(bytes.size(), start + 192);
    // Sixteen bytes cover the mark, the flags and both counts, which keeps every read below within
    // the data.
    for (size_t at = start; at + 16 <= end; ++at) {
        const bool mark = std::memcmp(&bytes[at], "Xing", 4) == 0 || std::memcmp(&bytes[at], "Info", 4) == 0;
        if (!mark) continue;
        auto big32 = [&](size_t i) {
            return uint32_t{bytes[i]} << 24 | uint32_t{bytes[i + 1]} << 16 | uint32_t{bytes[i + 2]} << 8 |
                   uint32_t{bytes[i + 3]};
        };
        const uint32_t flags = big32(at + 4);
        if ((flags & 2) == 0) return std::nullopt;
        const size_t count = at + 8 + ((flags & 1) ? 4 : 0);
        if (count + 4 > bytes.size()) return std::nullopt;
        // The stored count leaves out the tag in front, so start is added: 267 + 5000 gives 5267,
        // comparable with the file's size.
        return start + big32(count);
    }
    return std::nullopt;
}

// --- Whole files ---

std::shared_ptr<const Sound> decodeMp3(std::span<const unsigned char> bytes, int outputRate,
                                       std::string* error) {
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(
        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), outputRate, error);
    if (!stream) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->channels = stream->channels();
    while (!stream->ended()) stream->decode(size_t{1} << 16, sound->samples);
    // decode passes no error string on, so the reason is set here, and the part decoded before the
    // change is dropped.
    if (stream->brokeOff()) {
        setError(error, "the MP3 data changes its sample format midway");
        return nullptr;
    }
    return sound;
}

}  // namespace engine
