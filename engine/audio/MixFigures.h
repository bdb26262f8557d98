// Figures of a mix, to tell whether it clips and how loud it sounds: the peak, the samples at full
// scale, and the integrated loudness (ITU-R BS.1770: K-weighted, gated, in LUFS).
// Depends on: nothing but the standard library.
#pragma once

#include <cstddef>
#include <span>

namespace engine {

struct MixFigures {
    double peakDbfs = -200;      // the loudest sample; -200 for silence
    size_t clippedSamples = 0;   // samples at full scale (|s| >= 32767 / 32768), either side
    double loudnessLufs = -200;  // -200 when everything is gated away (silence)
    double seconds = 0;
};

// Of interleaved stereo at the rate, -1..1.
MixFigures measureMix(std::span<const float> stereo, int sampleRate);

}  // namespace engine
