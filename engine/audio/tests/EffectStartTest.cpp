// When an effect starts against when its samples are ready, on the harness's frame clock: a play whose
// decode is still running starts on the first frame after it ends and its trace line says when it was
// asked for; a file decoded ahead starts on the frame it is asked for, whoever decoded it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/harness/Harness.h"

namespace {

const std::string kBeep = "beep 0.25s.mp3";
constexpr size_t kFramesPerTick = 735;  // 44.1 kHz at 60 frames a second

// Holds every decode until the test lets it run, as a worker would that has not got to it yet.
class HeldDecoder : public engine::SoundDecoder {
public:
    HeldDecoder() : SoundDecoder(0) {}
    void decode(std::shared_ptr<engine::PendingSound> sound) override { held_.push_back(std::move(sound)); }
    bool waitIdle(std::chrono::nanoseconds) override { return held_.empty(); }
    // Runs the held decodes to their end, as a worker on another thread does; the frame thread sees
    // them ended at its next look.
    void finish() {
        for (const auto& sound : held_) sound->run();
        held_.clear();
    }

private:
    std::vector<std::shared_ptr<engine::PendingSound>> held_;
};

// A harness whose audio engine decodes through a HeldDecoder and captures its mix.
struct HeldRun {
    HeldRun() {
        harness.engine().files().setSearchPaths({AUDIO_FIXTURES_DIR});
        auto held = std::make_unique<HeldDecoder>();
        decoder = held.get();
        audio().setDecoder(std::move(held));
        audio().setCapture(true);
    }
    engine::AudioEngine& audio() { return harness.engine().audio(); }
    engine::Trace& trace() { return harness.trace(); }
    // The first captured frame that sounds, or the frame count when none does.
    size_t firstSoundingFrame() {
        const std::vector<float> mix = audio().capturedSamples();
        for (size_t i = 0; i < mix.size(); ++i) {
            if (mix[i] != 0) return i / 2;
        }
        return mix.size() / 2;
    }

    engine::testing::Harness harness;
    HeldDecoder* decoder = nullptr;
};

TEST(EffectStart, APlayWhoseDecodeIsStillRunningStartsOnTheFrameItsSamplesAreReady) {
    HeldRun run;
    engine::testing::Harness& harness = run.harness;
    harness.advanceFrames(5);
    const unsigned id = run.audio().playEffect(kBeep);  // asked during frame 5
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(run.audio().isEffectActive(id));
    EXPECT_EQ(run.audio().activeEffectCount(), 1u);
    harness.advanceFrames(4);
    EXPECT_EQ(run.trace().count("effect start"), 0u) << "no samples, no start";
    EXPECT_EQ(run.firstSoundingFrame(), 9 * kFramesPerTick) << "silent so far";
    run.decoder->finish();
    harness.advanceFrames(1);  // frame 10 sees the samples
    const std::vector<std::string> starts = run.trace().texts("effect start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "effect start id=" + std::to_string(id) + " file=\"" + kBeep +
                             "\" loop=false asked_frame=5 asked_time=0.0833333");
    EXPECT_EQ(run.trace().first("effect start")->frame, 10u);
    harness.advanceFrames(2);
    // It sounds from the end of frame 10's interval, as a play during frame 10 would.
    EXPECT_GE(run.firstSoundingFrame(), 10 * kFramesPerTick);
    EXPECT_LT(run.firstSoundingFrame(), 11 * kFramesPerTick);
    EXPECT_EQ(run.audio().callerDecodeCount(), 0u);
}

TEST(EffectStart, APlayWaitingForItsSamplesCanBeStoppedAndAnUndecodableOneEndsInTheTrace) {
    HeldRun run;
    engine::testing::Harness& harness = run.harness;
    harness.advanceFrames(1);
    const unsigned stopped = run.audio().playEffect(kBeep);
    const unsigned stoppedByAll = run.audio().playEffect("tone 3s.mp3", true);
    run.audio().stopEffect(stopped);
    run.audio().stopAllEffects();
    EXPECT_FALSE(run.audio().isEffectActive(stopped));
    EXPECT_FALSE(run.audio().isEffectActive(stoppedByAll));
    EXPECT_EQ(run.trace().count("effect stop id=" + std::to_string(stopped) + " by=stop"), 1u);
    EXPECT_EQ(run.trace().count("effect stop id=" + std::to_string(stoppedByAll) + " by=stopAll"), 1u);
    run.decoder->finish();
    harness.advanceFrames(30);
    EXPECT_EQ(run.trace().count("effect start"), 0u);
    EXPECT_EQ(run.firstSoundingFrame(), 31 * kFramesPerTick);

    // The file reads but holds no audio: the play was answered with an id, so its end is traced.
    const std::string notSound = std::string(AUDIO_FIXTURES_DIR) + "/make_fixtures.sh";
    const unsigned broken = run.audio().playEffect(notSound);
    ASSERT_NE(broken, 0u);
    run.decoder->finish();
    harness.advanceFrames(1);
    EXPECT_FALSE(run.audio().isEffectActive(broken));
    EXPECT_EQ(run.trace().count("effect stop id=" + std::to_string(broken) + " by=undecodable"), 1u);
    EXPECT_EQ(harness.log().count("cannot decode the sound file"), 1u);
}

TEST(EffectStart, AFileDecodedAheadStartsOnTheFrameItIsAskedFor) {
    struct Case {
        const char* name;
        bool workerDone;  // the worker has ended it, or has not begun it when the play comes
        size_t callerDecodes;
    };
    for (const Case& c : {Case{"decoded by the worker", true, 0}, Case{"not yet begun", false, 1}}) {
        SCOPED_TRACE(c.name);
        HeldRun run;
        ASSERT_TRUE(run.audio().decodeEffectAhead(kBeep));
        run.harness.advanceFrames(3);
        if (c.workerDone) run.decoder->finish();
        run.audio().playEffect(kBeep);  // during frame 3
        run.harness.advanceFrames(2);
        EXPECT_EQ(run.trace().texts("effect start").size(), 1u);
        EXPECT_EQ(run.trace().count("asked_frame"), 0u);
        EXPECT_EQ(run.trace().first("effect start")->frame, 3u);
        EXPECT_GE(run.firstSoundingFrame(), 3 * kFramesPerTick);
        EXPECT_LT(run.firstSoundingFrame(), 4 * kFramesPerTick);
        EXPECT_EQ(run.audio().callerDecodeCount(), c.callerDecodes);
    }
}

}  // namespace
