// MP3 decoding (libmpg123), of a whole file at once or a slice at a time, and the linear resampler that
// brings decoded audio to the output rate. Both ways give the very same samples.
// Depends on: audio/Mixer (Sound), libmpg123.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

// Interleaved 16-bit audio from one rate to another by linear interpolation, fed in pieces of any size:
// the frames that come out are those of resampling everything at once (a copy when the rates are equal).
class LinearResampler {
public:
    LinearResampler(int channels, int fromRate, int toRate);
    // Takes source samples (whole frames) and appends every output frame they complete to `out`.
    void push(std::span<const int16_t> samples, std::vector<int16_t>& out);
    // The source has ended: appends the last output frames.
    void finish(std::vector<int16_t>& out);

private:
    void produce(std::vector<int16_t>& out, bool ended);

    size_t width_;
    uint64_t from_;
    uint64_t to_;
    std::vector<int16_t> source_;  // source frames from sourceBase_ on
    uint64_t sourceBase_ = 0;
    uint64_t sourceFrames_ = 0;  // every source frame pushed so far
    uint64_t outFrame_ = 0;      // the next output frame
};

// The whole of `samples` through a LinearResampler.
std::vector<int16_t> resampleLinear(const std::vector<int16_t>& samples, int channels, int fromRate,
                                    int toRate);

// An MP3 file decoded a slice at a time at the output rate. The slices together are exactly what
// decodeMp3 gives for the whole file.
class Mp3Stream {
public:
    // Decodes up to the first audio to check the data; null (with a short reason in `error`, which may be
    // null) when the bytes hold no decodable MP3 audio.
    static std::unique_ptr<Mp3Stream> open(std::string bytes, int outputRate, std::string* error);
    // The same over bytes shared with whoever may open them again (a track that loops).
    static std::unique_ptr<Mp3Stream> open(std::shared_ptr<const std::string> bytes, int outputRate,
                                           std::string* error);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // 1 or 2.
    int channels() const { return channels_; }
    // The length in output frames the decoder expects from the file's header or size (0: unknown), so
    // that whoever keeps the whole sound can make room for it once.
    size_t expectedFrames() const { return expectedFrames_; }
    // Appends at least `frames` frames (interleaved) to `out`, fewer only at the end of the file; returns
    // how many it appended.
    size_t decode(size_t frames, std::vector<int16_t>& out);
    // Every frame has been handed out.
    bool ended() const { return ended_ && ready_.empty(); }
    // The data went bad midway (a format change): the stream ended there.
    bool brokeOff() const { return brokeOff_; }

private:
    struct Decoder;
    Mp3Stream() = default;
    // Decodes one read's worth into ready_; false at the end.
    bool readMore(std::string* error);

    std::unique_ptr<Decoder> decoder_;
    int outputRate_ = 0;
    int channels_ = 0;
    long rate_ = 0;
    size_t expectedFrames_ = 0;
    std::unique_ptr<LinearResampler> resampler_;
    std::vector<int16_t> ready_;  // output frames decoded and not yet handed out
    std::vector<unsigned char> buffer_;
    bool ended_ = false;
    bool brokeOff_ = false;
    bool decodedAny_ = false;
};

// The length in bytes the file's own header (the encoder's info frame) gives, when it has one. A file
// shorter than that was cut short: the frames it still holds decode, the rest of the sound is missing.
std::optional<size_t> mp3TaggedLength(std::span<const unsigned char> bytes);

// The whole file decoded, mono or stereo, resampled to outputRate (frames per second). Null when the
// bytes hold no decodable MP3 audio; `error` (may be null) then gets a short reason.
std::shared_ptr<const Sound> decodeMp3(std::span<const unsigned char> bytes, int outputRate,
                                       std::string* error);

}  // namespace engine
