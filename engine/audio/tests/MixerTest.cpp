// The mixer on hand-made sounds whose every output sample can be worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Mp3Decoder.h"

namespace {

using engine::MixLevels;
using engine::Sound;
using engine::Voice;

constexpr float kScale = 1.0f / 32768.0f;

// A mono sound whose frame i holds (i + 1) * 1000, so positions show in the output.
std::shared_ptr<const Sound> rampSound(size_t frames) {
    auto sound = std::make_shared<Sound>();
    for (size_t i = 0; i < frames; ++i) sound->samples.push_back(static_cast<int16_t>((i + 1) * 1000));
    return sound;
}

Voice voiceOf(std::shared_ptr<const Sound> sound, bool loop = false) {
    Voice voice;
    voice.id = 1;
    voice.sound = std::move(sound);
    voice.loop = loop;
    return voice;
}

std::vector<float> mix(std::vector<Voice>& voices, size_t frames, MixLevels levels = {}) {
    std::vector<float> out(frames * 2, 123.0f);  // the mixer must overwrite
    engine::Limiter limiter;
    engine::mixVoices(voices, levels, out, limiter);
    return out;
}

float leftAt(const std::vector<float>& out, size_t frame) {
    return out[2 * frame];
}
float rightAt(const std::vector<float>& out, size_t frame) {
    return out[2 * frame + 1];
}

TEST(Mixer, OneShotPlaysEachFrameOnceThenFinishesAndFallsSilent) {
    std::vector<Voice> voices{voiceOf(rampSound(4))};
    const auto out = mix(voices, 6);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(leftAt(out, i), (i + 1) * 1000 * kScale);
        EXPECT_FLOAT_EQ(rightAt(out, i), (i + 1) * 1000 * kScale);
    }
    EXPECT_EQ(leftAt(out, 4), 0.0f);
    EXPECT_EQ(rightAt(out, 5), 0.0f);
    EXPECT_TRUE(voices[0].finished);
}

TEST(Mixer, EndingExactlyAtTheBlockEndFinishesInThatBlock) {
    std::vector<Voice> voices{voiceOf(rampSound(4))};
    mix(voices, 4);
    EXPECT_TRUE(voices[0].finished);
}

TEST(Mixer, LoopWrapsInsideABlockAndKeepsItsPlaceAcrossBlocks) {
    std::vector<Voice> voices{voiceOf(rampSound(3), true)};
    auto out = mix(voices, 7);  // frames 0 1 2 0 1 2 0
    const int expected[] = {1, 2, 3, 1, 2, 3, 1};
    for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(leftAt(out, i), expected[i] * 1000 * kScale) << i;
    EXPECT_FALSE(voices[0].finished);
    out = mix(voices, 2);  // goes on with frames 1 2
    EXPECT_FLOAT_EQ(leftAt(out, 0), 2000 * kScale);
    EXPECT_FLOAT_EQ(leftAt(out, 1), 3000 * kScale);
}

TEST(Mixer, PanGainAndLevelsScaleEachSide) {
    struct Case {
        float pan, gain, effects, music;
        bool isMusic;
        float left, right;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 1.0f, false, 1.0f, 1.0f},  // centre plays both sides at full level
        {-1.0f, 1.0f, 1.0f, 1.0f, false, 1.0f, 0.0f},   {1.0f, 1.0f, 1.0f, 1.0f, false, 0.0f, 1.0f},
        {0.5f, 1.0f, 1.0f, 1.0f, false, 0.5f, 1.0f},    {0.0f, 0.5f, 1.0f, 1.0f, false, 0.5f, 0.5f},
        {0.0f, 1.0f, 0.25f, 1.0f, false, 0.25f, 0.25f},  // effects level
        {0.0f, 1.0f, 1.0f, 0.0f, false, 1.0f, 1.0f},     // the music level leaves effects alone
        {0.0f, 1.0f, 0.0f, 0.5f, true, 0.5f, 0.5f},      // and the effects level leaves music alone
    };
    for (const Case& c : cases) {
        Voice voice = voiceOf(rampSound(1));
        voice.pan = c.pan;
        voice.gain = c.gain;
        voice.music = c.isMusic;
        std::vector<Voice> voices{voice};
        const auto out = mix(voices, 1, MixLevels{c.effects, c.music});
        EXPECT_FLOAT_EQ(leftAt(out, 0), 1000 * kScale * c.left) << "pan " << c.pan;
        EXPECT_FLOAT_EQ(rightAt(out, 0), 1000 * kScale * c.right) << "pan " << c.pan;
    }
}

TEST(Mixer, SilentLevelStillMovesTheVoiceOn) {
    std::vector<Voice> voices{voiceOf(rampSound(4))};
    const auto out = mix(voices, 2, MixLevels{0.0f, 1.0f});
    EXPECT_EQ(leftAt(out, 1), 0.0f);
    EXPECT_EQ(voices[0].position, 2.0);
}

TEST(Mixer, PausedVoiceNeitherSoundsNorMoves) {
    std::vector<Voice> voices{voiceOf(rampSound(4))};
    voices[0].paused = true;
    const auto out = mix(voices, 3);
    EXPECT_EQ(leftAt(out, 0), 0.0f);
    EXPECT_EQ(voices[0].position, 0.0);
    EXPECT_FALSE(voices[0].finished);
}

TEST(Mixer, StereoSoundKeepsItsSidesApart) {
    auto sound = std::make_shared<Sound>();
    sound->channels = 2;
    sound->samples = {1000, -2000, 3000, -4000};
    std::vector<Voice> voices{voiceOf(sound)};
    const auto out = mix(voices, 2);
    EXPECT_FLOAT_EQ(leftAt(out, 1), 3000 * kScale);
    EXPECT_FLOAT_EQ(rightAt(out, 1), -4000 * kScale);
}

TEST(Mixer, PitchTwoSkipsEveryOtherFrameAndEndsInHalfTheTime) {
    std::vector<Voice> voices{voiceOf(rampSound(6))};
    voices[0].pitch = 2.0f;
    const auto out = mix(voices, 4);
    EXPECT_FLOAT_EQ(leftAt(out, 0), 1000 * kScale);
    EXPECT_FLOAT_EQ(leftAt(out, 1), 3000 * kScale);
    EXPECT_FLOAT_EQ(leftAt(out, 2), 5000 * kScale);
    EXPECT_EQ(leftAt(out, 3), 0.0f);
    EXPECT_TRUE(voices[0].finished);
}

TEST(Mixer, HalfPitchInterpolatesBetweenFrames) {
    std::vector<Voice> voices{voiceOf(rampSound(2))};
    voices[0].pitch = 0.5f;
    const auto out = mix(voices, 3);
    EXPECT_FLOAT_EQ(leftAt(out, 0), 1000 * kScale);
    EXPECT_FLOAT_EQ(leftAt(out, 1), 1500 * kScale);
    EXPECT_FLOAT_EQ(leftAt(out, 2), 2000 * kScale);
}

TEST(Mixer, ALoudSumIsLimitedToTheCeiling) {
    auto loud = std::make_shared<Sound>();
    loud->samples = {30000};
    std::vector<Voice> voices{voiceOf(loud), voiceOf(loud)};
    const auto out = mix(voices, 1);
    EXPECT_FLOAT_EQ(leftAt(out, 0), engine::Limiter::kCeiling);
}

// Interleaved stereo: `frames` frames of a sine of the amplitude, the same on both sides.
std::vector<float> sine(size_t frames, float amplitude, double hertz = 441) {
    std::vector<float> out;
    for (size_t i = 0; i < frames; ++i) {
        const auto value =
            static_cast<float>(amplitude * std::sin(2 * M_PI * hertz * static_cast<double>(i) / 44100));
        out.insert(out.end(), {value, value});
    }
    return out;
}

float peakOf(std::span<const float> samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Anything under the ceiling, however close, passes bit for bit; from the first frame over it, nothing
// is louder than the ceiling.
TEST(Limiter, PassesWhatStaysUnderTheCeilingAndHoldsTheRestAtIt) {
    for (const float amplitude : {0.1f, 0.5f, 0.89f}) {
        const std::vector<float> quiet = sine(4410, amplitude);
        std::vector<float> limited = quiet;
        engine::Limiter limiter;
        limiter.apply(limited);
        EXPECT_EQ(limited, quiet) << amplitude;
        EXPECT_EQ(limiter.gain(), 1.0f);
    }
    for (const float amplitude : {0.9f, 1.0f, 1.9f, 8.0f}) {
        std::vector<float> loud = sine(4410, amplitude);
        engine::Limiter limiter;
        limiter.apply(loud);
        EXPECT_LE(peakOf(loud), engine::Limiter::kCeiling) << amplitude;
        EXPECT_GT(peakOf(loud), engine::Limiter::kCeiling * 0.99f) << amplitude;
    }
}

// A loud burst, then a quiet tone: the gain holds, then comes back up, and the tone is whole again
// some seconds later.
TEST(Limiter, ComesBackToFullGainAfterALoudBurst) {
    std::vector<float> signal = sine(441, 1.5f);
    const std::vector<float> tone = sine(3 * 44100, 0.25f);
    signal.insert(signal.end(), tone.begin(), tone.end());
    engine::Limiter limiter;
    limiter.apply(signal);
    const std::span<const float> after(signal.data() + 2 * 441, tone.size());
    const float heldGain = after[2 * 100] / tone[2 * 100];  // inside the hold
    EXPECT_NEAR(heldGain, engine::Limiter::kCeiling / 1.5f, 1e-3);
    EXPECT_EQ(limiter.gain(), 1.0f);
    EXPECT_EQ(after.back(), tone.back());
}

// The limiter fed in blocks of any size gives the very samples it gives fed whole, as the mix does.
TEST(Limiter, BlocksOfAnySizeGiveTheSameSamplesAsTheWholeAtOnce) {
    std::vector<float> signal = sine(3000, 0.6f, 97);
    const std::vector<float> burst = sine(700, 2.0f, 1500);
    for (size_t i = 0; i < burst.size(); ++i) signal[1000 + i] += burst[i];
    std::vector<float> whole = signal;
    engine::Limiter(44100).apply(whole);
    for (const size_t block : {size_t{1}, size_t{7}, size_t{735}, size_t{1024}}) {
        std::vector<float> pieces = signal;
        engine::Limiter limiter;
        for (size_t at = 0; at < pieces.size(); at += 2 * block)
            limiter.apply(std::span(pieces).subspan(at, std::min(2 * block, pieces.size() - at)));
        EXPECT_EQ(pieces, whole) << "blocks of " << block;
    }
}

// A streamed sound that is not complete yet: the voice waits, silent, at the end of what is there, and
// goes on from that very frame once more is appended; it ends only when the sound is complete.
TEST(Mixer, AVoiceOfAnIncompleteSoundWaitsAtItsEndInsteadOfEnding) {
    auto sound = std::make_shared<Sound>();
    sound->samples = {1000, 2000};
    sound->complete = false;
    std::vector<Voice> voices{voiceOf(sound, true)};
    auto out = mix(voices, 4);
    EXPECT_EQ(leftAt(out, 1), 2000 * kScale);
    EXPECT_EQ(leftAt(out, 2), 0.0f);
    EXPECT_FALSE(voices[0].finished);
    EXPECT_EQ(voices[0].position, 2.0);
    sound->samples.push_back(3000);
    sound->complete = true;
    out = mix(voices, 2);
    EXPECT_EQ(leftAt(out, 0), 3000 * kScale);
    EXPECT_EQ(leftAt(out, 1), 1000 * kScale);  // complete now, so the loop wraps
}

// The resampler fed in pieces of any size gives exactly what it gives fed whole.
TEST(Resampler, PiecesOfAnySizeGiveTheSameFramesAsTheWholeAtOnce) {
    struct Case {
        int channels, from, to;
    };
    for (const Case c : {Case{1, 8000, 44100}, Case{1, 22050, 44100}, Case{2, 48000, 44100},
                         Case{2, 44100, 44100}, Case{1, 3, 1}}) {
        std::vector<int16_t> source;
        for (int i = 0; i < 20000 * c.channels; ++i)
            source.push_back(static_cast<int16_t>((i * 7919) % 30011 - 15000));
        const auto whole = engine::resampleLinear(source, c.channels, c.from, c.to);
        for (const size_t piece : {size_t{1}, size_t{3}, size_t{1151}, size_t{8192}}) {
            SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " in pieces of " +
                         std::to_string(piece));
            engine::LinearResampler resampler(c.channels, c.from, c.to);
            std::vector<int16_t> out;
            for (size_t at = 0; at < source.size(); at += piece)
                resampler.push(std::span(source).subspan(at, std::min(piece, source.size() - at)), out);
            resampler.finish(out);
            EXPECT_EQ(out, whole);
        }
    }
}

TEST(Resampler, KeepsLengthInProportionAndAConstantSignalConstant) {
    const std::vector<int16_t> constant(8000, 1234);
    const auto up = engine::resampleLinear(constant, 1, 8000, 44100);
    ASSERT_EQ(up.size(), 44100u);
    for (int16_t sample : up) ASSERT_EQ(sample, 1234);
    const std::vector<int16_t> stereo(2 * 4800, 7);
    EXPECT_EQ(engine::resampleLinear(stereo, 2, 48000, 44100).size(), 2u * 4410u);
}

TEST(Resampler, UpsamplingARampLandsBetweenTheSourceSamples) {
    const std::vector<int16_t> ramp{0, 100, 200, 300};
    const auto out = engine::resampleLinear(ramp, 1, 1, 2);  // every half frame
    const std::vector<int16_t> expected{0, 50, 100, 150, 200, 250, 300, 300};
    EXPECT_EQ(out, expected);
}

}  // namespace

namespace {

// The frame thread keeps its voices by advanceVoices while a copy is mixed elsewhere: the two must agree
// on every position and end, block after block, whatever the pitch, loop, pause or sound.
TEST(Mixer, AdvancingVoicesWithoutMixingMovesThemExactlyAsMixingDoes) {
    auto incomplete = std::make_shared<Sound>(*rampSound(500));
    incomplete->complete = false;
    const std::vector<std::shared_ptr<const Sound>> sounds = {rampSound(300), rampSound(1), incomplete,
                                                              std::make_shared<Sound>()};
    std::vector<Voice> voices;
    for (const auto& sound : sounds) {
        for (const float pitch : {1.0f, 0.5f, 1.7f, 0.125f}) {
            for (const bool loop : {false, true}) {
                Voice voice = voiceOf(sound, loop);
                voice.pitch = pitch;
                voice.paused = voices.size() % 7 == 3;
                voices.push_back(voice);
            }
        }
    }
    std::vector<Voice> advanced = voices;
    for (const size_t block : {size_t{1}, size_t{64}, size_t{735}, size_t{1024}, size_t{5}}) {
        mix(voices, block);
        engine::advanceVoices(advanced, block);
        for (size_t i = 0; i < voices.size(); ++i) {
            EXPECT_EQ(advanced[i].position, voices[i].position)
                << "voice " << i << " after a block of " << block;
            EXPECT_EQ(advanced[i].finished, voices[i].finished)
                << "voice " << i << " after a block of " << block;
        }
    }
}

}  // namespace
