// Where the story's sound effects are decoded: each scene asks for its effects while it is built, so
// with a decode worker no effect is decoded on the frame thread and none starts later than asked, the
// first frames of the new scenes included.
#include <gtest/gtest.h>

#include <string>

#include "StoryPlay.h"
#include "engine/audio/AudioEngine.h"

namespace {

using story_e2e::StoryRun;

TEST(StoryDecode, EveryEffectIsDecodedOnTheWorkerBeforeItIsPlayed) {
    StoryRun run;
    ASSERT_TRUE(run.launched());
    engine::AudioEngine& audio = run.engine().audio();
    audio.setDecodeWorkers(1);
    ASSERT_TRUE(run.autoplay());
    EXPECT_EQ(audio.callerDecodeCount(), 0u);
    EXPECT_GT(run.harness().trace().count("effect start"), 50u);
    EXPECT_EQ(run.harness().trace().count("asked_frame"), 0u) << "an effect started late";
    EXPECT_EQ(run.harness().trace().count("scene replaced"), 6u);
}

}  // namespace
