// The mixer: decoded sounds, the voices that play them, and one pure function that mixes a block of
// stereo frames of every voice into a buffer. No clock, no device, no locking: the audio engine owns
// the voices and calls the mixer from the frame clock (headless) or from the device's callback.
// Depends on: nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// A decoded sound at the output rate: 16-bit samples, interleaved when stereo. Shared and never
// changed once decoded, so a voice keeps playing it even after the cache lets it go. A streamed sound is
// the exception: its owner appends to it and lets go of what has been played (under the lock the mixer
// runs under) until it is complete, so it holds only a window of frames [dropped, frames()).
struct Sound {
    int channels = 1;              // 1 or 2
    std::vector<int16_t> samples;  // from frame `dropped` on
    // False while more is still to be decoded: a voice that reaches the end waits there, silent, instead
    // of ending or looping.
    bool complete = true;
    // Frames before samples[0] that were let go. The mixer never wraps a voice back into them: a sound
    // that lets go of its start loops by its owner appending it again.
    size_t dropped = 0;
    // The end of the sound, counted from its first frame (dropped ones included).
    size_t frames() const {
        return channels > 0 ? dropped + samples.size() / static_cast<size_t>(channels) : 0;
    }
    const int16_t* frameAt(size_t frame) const {
        return samples.data() + (frame - dropped) * static_cast<size_t>(channels);
    }
};

// One playing sound. The mixer moves `position` and sets `finished`; everything else is the owner's.
struct Voice {
    unsigned id = 0;
    std::shared_ptr<const Sound> sound;
    double position = 0;  // in frames of the sound
    float pitch = 1;      // playback speed, > 0
    float pan = 0;        // -1 left .. 1 right; 0 plays both sides at full level
    float gain = 1;       // >= 0
    bool loop = false;
    bool paused = false;  // a paused voice neither sounds nor moves
    bool music = false;   // scaled by the music level, else by the effects level
    bool finished = false;
};

struct MixLevels {
    float effects = 1;
    float music = 1;
};

// The master limiter on the mix: a frame whose louder side would pass the ceiling (-1 dBFS) is turned
// down to it at once, the gain holds a moment and then comes back up slowly, so a mix of sounds that
// start together never clips and a single sound under the ceiling passes untouched. It works without
// look-ahead (no delay: a sound still starts on the sample it is due) and frame by frame, so the output
// is the same whatever blocks the mix is cut into.
class Limiter {
public:
    static constexpr float kCeiling = 0.891250938f;  // -1 dBFS
    static constexpr double kHoldSeconds = 0.02;
    static constexpr double kReleaseSeconds = 0.15;  // time constant of the way back up

    explicit Limiter(int sampleRate = 44100);
    // Limits interleaved stereo frames in place.
    void apply(std::span<float> stereo);
    // The gain the next frame starts from (1: not limiting).
    float gain() const { return 1 - cut_; }

private:
    float cut_ = 0;  // 1 - gain
    float release_;  // per frame: how much of the way back to 1 stays
    uint32_t holdFrames_;
    uint32_t held_ = 0;
};

// Mixes out.size() / 2 stereo frames of every voice that is neither paused nor finished into `out`
// (overwritten, then passed through the limiter). A voice that reaches the end of its sound wraps when it
// loops, else stops sounding and gets `finished`. Same voices, levels and limiter in, same samples out.
void mixVoices(std::span<Voice> voices, MixLevels levels, std::span<float> out, Limiter& limiter);
// Moves the voices on by so many frames exactly as mixVoices would (positions, wraps and ends), without
// mixing them: the frame thread keeps its voices this way while another thread mixes a copy.
void advanceVoices(std::span<Voice> voices, size_t frames);

}  // namespace engine
