// Depends on: audio/MixFigures.
#include "engine/audio/MixFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kFullScale = 32767.0f / 32768.0f;

// One second-order section, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K weighting at any rate: a high shelf of about +4 dB over 1.7 kHz (the head),
// then a high pass at 38 Hz.
Biquad headShelf(int rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad lowCut(int rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double loudnessOf(double meanSquare) {
    return -0.691 + 10 * std::log10(meanSquare);
}

// Integrated loudness: 400 ms blocks every 100 ms, an absolute gate at -70 LUFS, then a relative gate
// 10 LU under the loudness of what passed the first.
double integratedLoudness(std::span<const float> stereo, int rate) {
    const size_t frames = stereo.size() / 2;
    const auto step = static_cast<size_t>(rate / 10);
    if (step == 0 || frames < 4 * step) return -200;
    // The weighted energy of each 100 ms quarter block, summed over both sides.
    std::vector<double> quarters;
    Biquad shelf[2] = {headShelf(rate), headShelf(rate)};
    Biquad cut[2] = {lowCut(rate), lowCut(rate)};
    double energy = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int side = 0; side < 2; ++side) {
            const double weighted = cut[side].step(shelf[side].step(stereo[2 * i + side]));
            energy += weighted * weighted;
        }
        if ((i + 1) % step == 0) {
            quarters.push_back(energy);
            energy = 0;
        }
    }
    std::vector<double> blocks;
    for (size_t i = 3; i < quarters.size(); ++i)
        blocks.push_back((quarters[i - 3] + quarters[i - 2] + quarters[i - 1] + quarters[i]) /
                         static_cast<double>(4 * step));
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t count = 0;
        for (const double block : blocks) {
            if (block > 0 && loudnessOf(block) > gate) {
                sum += block;
                ++count;
            }
        }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) return -200;
    const double relative = gatedMean(loudnessOf(absolute) - 10);
    return relative > 0 ? loudnessOf(relative) : -200;
}

}  // namespace

MixFigures measureMix(std::span<const float> stereo, int sampleRate) {
    MixFigures figures;
    float peak = 0;
    for (const float sample : stereo) {
        const float level = std::fabs(sample);
        peak = std::max(peak, level);
        figures.clippedSamples += level >= kFullScale;
    }
    if (peak > 0) figures.peakDbfs = 20 * std::log10(static_cast<double>(peak));
    figures.loudnessLufs = integratedLoudness(stereo, sampleRate);
    const size_t frames = stereo.size() / 2;
    figures.seconds = sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0;
    return figures;
}

}  // namespace engine
