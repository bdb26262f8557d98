// Depends on: audio/Mixer.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Brings 16-bit samples into -1..1: -32768 becomes exactly -1 and 32767 lands just under 1.
constexpr float kSampleScale = 1.0f / 32768.0f;

struct SideGains {
    float left;
    float right;
};

SideGains sideGains(const Voice& voice, MixLevels levels) {
    const float gain = voice.gain * (voice.music ? levels.music : levels.effects);
    return {gain * (voice.pan > 0 ? 1 - voice.pan : 1.0f), gain * (voice.pan < 0 ? 1 + voice.pan : 1.0f)};
}

// Adds to what is already in `out`, so the buffer must be zeroed before the first voice. Mono
// feeds both sides; any other channel count is read as interleaved stereo.
void addRun(const int16_t* source, int channels, size_t frames, SideGains gains, float* out) {
    const float left = gains.left * kSampleScale;
    const float right = gains.right * kSampleScale;
    if (channels == 1) {
        for (size_t i = 0; i < frames; ++i) {
            const float sample = source[i];
            out[2 * i] += sample * left;
            out[2 * i + 1] += sample * right;
        }
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] += source[2 * i] * left;
        out[2 * i + 1] += source[2 * i + 1] * right;
    }
}

// The common case (pitch 1): whole frames, copied in runs up to the end of the sound.
void mixAtUnitPitch(Voice& voice, SideGains gains, float* out, size_t frames) {
    const Sound& sound = *voice.sound;
    const size_t total = sound.frames();
    // A silent voice still moves through its sound, so it is in the right place when its level
    // comes back up.
    const bool audible = out != nullptr && (gains.left != 0 || gains.right != 0);
    size_t position = static_cast<size_t>(voice.position);
    size_t done = 0;
    while (done < frames) {
        if (position >= total) {
            // Running out of an incomplete sound neither wraps nor finishes the voice: it keeps
            // its place and goes on in a later call, once more is decoded.
            if (!voice.loop || !sound.complete) break;
            position = 0;
        }
        // A looping 500-frame sound at 400, asked for 300 frames, takes a run of 100, wraps, then
        // takes 200 and stops at 200.
        const size_t run = std::min(frames - done, total - position);
        if (audible) {
            addRun(sound.frameAt(position), sound.channels, run, gains, out + 2 * done);
        }
        position += run;
        done += run;
    }
    // Checked again after the loop, so a voice whose last frame falls on the block's last frame
    // finishes in this block and not the next.
    if (position >= total && sound.complete) {
        if (voice.loop) {
            position = 0;
        } else {
            voice.finished = true;
        }
    }
    voice.position = static_cast<double>(position);
}

float sampleAt(const Sound& sound, size_t frame, int channel) {
    return sound.frameAt(frame)[channel];
}

// Any other pitch: linear interpolation between neighbouring frames, wrapping into the start when looping.
void mixAtPitch(Voice& voice, SideGains gains, float* out, size_t frames) {
    const Sound& sound = *voice.sound;
    const size_t total = sound.frames();
    const double length = static_cast<double>(total);
    const double step = voice.pitch;
    const int rightChannel = sound.channels == 2 ? 1 : 0;
    double position = voice.position;
    for (size_t i = 0; i < frames; ++i) {
        if (!sound.complete && position + 1 >= length) break;  // the next frame is not decoded yet
        if (position >= length) {
            if (!voice.loop) break;
            // Keeps the overshoot, so the loop stays in step: with 100 frames, 101.5 goes on at
            // 1.5.
            position = std::fmod(position, length);
        }
        const size_t first = static_cast<size_t>(position);
        // At the last frame a looping voice blends towards frame 0; any other blends the frame
        // with itself, which holds its value.
        const size_t next = first + 1 < total ? first + 1 : (voice.loop ? 0 : first);
        // Steps frame by frame even when nothing is mixed: the same additions give the same
        // position and the same end as a mixed run.
        if (!out) {
            position += step;
            continue;
        }
        const float weight = static_cast<float>(position - static_cast<double>(first));
        const float left =
            sampleAt(sound, first, 0) + (sampleAt(sound, next, 0) - sampleAt(sound, first, 0)) * weight;
        const float right =
            sampleAt(sound, first, rightChannel) +
            (sampleAt(sound, next, rightChannel) - sampleAt(sound, first, rightChannel)) * weight;
        out[2 * i] += left * gains.left * kSampleScale;
        out[2 * i + 1] += right * gains.right * kSampleScale;
        position += step;
    }
    if (position >= length && sound.complete) {
        if (voice.loop) {
            position = std::fmod(position, length);
        } else {
            voice.finished = true;
        }
    }
    voice.position = position;
}

}  // namespace

// The cut shrinks by this factor each frame, falling to 1/e of itself over kReleaseSeconds. A rate
// below 1 counts as 1, which avoids a division by zero.
Limiter::Limiter(int sampleRate)
    : release_(static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * std::max(1, sampleRate))))),
      holdFrames_(static_cast<uint32_t>(std::lround(kHoldSeconds * std::max(1, sampleRate)))) {}

// Both sides share one gain, so the stereo balance holds. The gain drops on the very frame that
// would pass the ceiling, stays for the hold, then recovers; a peak of twice the ceiling sets the
// cut to 0.5. The cut and the hold carry over between calls, so block sizes don't change the
// result.
void Limiter::apply(std::span<float> stereo) {
    // The state is how far under 1 the gain is, so that the way back up ends at exactly 1.
    constexpr float kUnheard = 1e-7f;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const float peak = std::max(std::fabs(stereo[i]), std::fabs(stereo[i + 1]));
        // Tests the peak at the gain already in force, so only a peak that would still pass
        // deepens the cut and restarts the hold.
        if (peak * (1 - cut_) > kCeiling) {
            cut_ = 1 - kCeiling / peak;
            held_ = holdFrames_;
        } else if (held_ > 0) {
            --held_;
        } else if (cut_ > 0) {
            // Back up, but never so far that this frame would pass the ceiling.
            const float cut = cut_ * release_;
            // Multiplying alone would only creep towards zero; the snap ends the release.
            cut_ = cut < kUnheard ? 0 : cut;
            if (peak * (1 - cut_) > kCeiling) cut_ = 1 - kCeiling / peak;
        }
        // With no cut the samples pass through untouched, to the bit.
        if (cut_ == 0) continue;
        const float gain = 1 - cut_;
        // The product can round a hair past the ceiling.
        stereo[i] = std::clamp(stereo[i] * gain, -kCeiling, kCeiling);
        stereo[i + 1] = std::clamp(stereo[i + 1] * gain, -kCeiling, kCeiling);
    }
}

namespace {

// Mixes into `out` (null: only moves the voices on).
void stepVoices(std::span<Voice> voices, MixLevels levels, float* out, size_t frames) {
    for (Voice& voice : voices) {
        if (voice.paused || voice.finished) continue;
        // An empty sound still being decoded is left waiting. A complete empty one must end here:
        // looping over zero frames would never advance in mixAtUnitPitch.
        if (!voice.sound || (voice.sound->frames() == 0 && voice.sound->complete)) {
            voice.finished = true;
            continue;
        }
        // Behind what the sound still holds: nothing to play (its owner lets go only of what is played).
        if (voice.position < static_cast<double>(voice.sound->dropped)) continue;
        const SideGains gains = sideGains(voice, levels);
        if (voice.pitch == 1.0f) {
            mixAtUnitPitch(voice, gains, out, frames);
        } else {
            mixAtPitch(voice, gains, out, frames);
        }
    }
}

}  // namespace

// The limiter runs once on the sum, since voices that are each within range can pass the ceiling
// together. It also runs when no voice plays, so its hold and release go on through silence.
void mixVoices(std::span<Voice> voices, MixLevels levels, std::span<float> out, Limiter& limiter) {
    std::fill(out.begin(), out.end(), 0.0f);
    stepVoices(voices, levels, out.data(), out.size() / 2);
    limiter.apply(out);
}

// Takes the same path as mixVoices without a buffer, so positions and finished flags come out
// alike. The levels don't matter here, and no limiter state moves.
void advanceVoices(std::span<Voice> voices, size_t frames) {
    stepVoices(voices, MixLevels{}, nullptr, frames);
}

}  // namespace engine
