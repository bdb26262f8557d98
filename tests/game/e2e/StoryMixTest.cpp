// The story's sound as a listener gets it: the whole mix never clips, and a voice prompt heard on its own
// comes out as it was recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "StoryPlay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixFigures.h"
#include "engine/audio/Mp3Decoder.h"

namespace {

using story_e2e::StoryRun;

constexpr double kCeilingDbfs = -1.0;

TEST(StoryMix, TheWholeStorysMixPeaksAtTheCeilingWithNoSampleClipped) {
    StoryRun run;
    ASSERT_TRUE(run.launched());
    run.engine().audio().setCapture(true);
    ASSERT_TRUE(run.autoplay());
    const std::vector<float> mix = run.engine().audio().capturedSamples();
    const engine::MixFigures figures = engine::measureMix(mix, run.engine().audio().sampleRate());
    EXPECT_GT(figures.seconds, 60);
    EXPECT_LE(figures.peakDbfs, kCeilingDbfs + 1e-4);
    EXPECT_EQ(figures.clippedSamples, 0u);
    EXPECT_GT(figures.loudnessLufs, -30);  // still there to be heard
}

// The prompts are the files named by what they say, in capitals.
std::vector<std::string> voicePrompts() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(MAREVELLE_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".mp3")) continue;
        const std::string stem = name.substr(0, name.size() - 4);
        bool spoken = true;
        for (const char c : stem) spoken &= !std::islower(static_cast<unsigned char>(c));
        if (spoken) files.push_back(name);
    }
    return files;
}

// The decoded file as the mixer would play it with nothing in the way: stereo floats.
std::vector<float> asRecorded(const std::string& file, int rate) {
    std::ifstream in(std::string(MAREVELLE_ASSETS_DIR) + "/" + file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    const auto sound = engine::decodeMp3(bytes, rate, nullptr);
    std::vector<float> stereo;
    if (!sound) return stereo;
    for (size_t frame = 0; frame < sound->frames(); ++frame) {
        for (int side = 0; side < 2; ++side) {
            const int channel = sound->channels == 2 ? side : 0;
            stereo.push_back(sound->samples[frame * sound->channels + channel] / 32768.0f);
        }
    }
    return stereo;
}

TEST(StoryMix, EachVoicePromptOnItsOwnChangesByAtMostHalfADecibel) {
    const std::vector<std::string> prompts = voicePrompts();
    ASSERT_GE(prompts.size(), 15u);
    for (const std::string& prompt : prompts) {
        SCOPED_TRACE(prompt);
        engine::testing::Harness harness;
        harness.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
        engine::AudioEngine& audio = harness.engine().audio();
        const std::vector<float> recorded = asRecorded(prompt, audio.sampleRate());
        ASSERT_FALSE(recorded.empty());
        audio.setCapture(true);
        ASSERT_NE(audio.playEffect(prompt), 0u);
        harness.advance(static_cast<double>(recorded.size() / 2) / audio.sampleRate() + 0.1);
        // From the first frame it sounds, so that both are measured over the same blocks.
        const std::vector<float> captured = audio.capturedSamples();
        const auto sounding = std::find_if(captured.begin(), captured.end(), [](float s) { return s != 0; });
        const auto first = std::find_if(recorded.begin(), recorded.end(), [](float s) { return s != 0; });
        const auto start =
            static_cast<size_t>((sounding - captured.begin()) - (first - recorded.begin())) & ~size_t{1};
        ASSERT_GE(captured.size(), start + recorded.size());
        const std::span<const float> heardSpan(captured.data() + start, recorded.size());
        const engine::MixFigures heard = engine::measureMix(heardSpan, audio.sampleRate());
        const engine::MixFigures original = engine::measureMix(recorded, audio.sampleRate());
        EXPECT_NEAR(heard.loudnessLufs, original.loudnessLufs, 0.5);
        EXPECT_NEAR(heard.peakDbfs, original.peakDbfs, 0.5);
        EXPECT_LE(heard.peakDbfs, kCeilingDbfs + 1e-4);
    }
}

}  // namespace
