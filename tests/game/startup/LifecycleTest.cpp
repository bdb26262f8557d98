/*
 * Checks what going to the background and coming back do to the scenes, the sound and the stored
 * isResumeOnLangChange flag. Each test starts from a launched application that has run one frame,
 * with an empty trace, so its counts cover only what the test itself causes. The flag is read back
 * from the store, the pause from the scene manager, and the sound events from the trace.
 */
#include "SplashScreen.h"
#include "StartupFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/SceneManager.h"

namespace startup_test {
namespace {

class LifecycleTest : public StartupTest {
protected:
    void SetUp() override {
        launch();
        harness().advanceFrames(1);
        // Launch writes to the store and flushes it too; without this the flush test would find
        // those events ahead of its own.
        harness().trace().clear();
    }
    bool resumeFlag() { return store().getBoolForKey("isResumeOnLangChange"); }
    bool paused() { return harness().engine().sceneManager().isPaused(); }
    size_t traced(const char* event) { return harness().trace().count(event); }
};

TEST_F(LifecycleTest, BackgroundPausesScenesAndSoundAndClearsTheResumeFlag) {
    store().setBoolForKey("isResumeOnLangChange", true);
    harness().background();
    EXPECT_FALSE(resumeFlag());
    // An absent key would also read as false, so this shows that false was really written and the
    // key not removed.
    EXPECT_TRUE(store().hasKey("isResumeOnLangChange"));
    EXPECT_TRUE(paused());
    EXPECT_EQ(traced("effects pause"), 1u);
    // Timers stand still: the splash stays past its 1.5 s.
    harness().advance(3.0);
    EXPECT_NE(harness().findFirst<SplashScreen>(), nullptr);
    EXPECT_EQ(harness().log().count("will enter foreground"), 0u);
}

TEST_F(LifecycleTest, BackgroundThenForegroundResumesAndEndsWithTheFlagSet) {
    // The music comes back even with the music switch off: its volume keeps it silent.
    engine::AudioEngine& audio = harness().engine().audio();
    ASSERT_TRUE(audio.playBackgroundMusic("MAIN SCREEN.mp3", true));
    // The switch goes off only after playback has started, so there is music to pause and bring
    // back.
    music = 0;
    audio.setBackgroundMusicVolume(0);
    harness().background();
    EXPECT_EQ(traced("music pause"), 1u);
    harness().foreground();
    EXPECT_TRUE(resumeFlag());
    EXPECT_FALSE(paused());
    EXPECT_EQ(traced("effects resume"), 1u);
    EXPECT_EQ(traced("music resume"), 1u);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(harness().log().count("will enter foreground"), 1u);
}

// A foreground flips the stored flag: from unset it goes true, false, true. Going to the
// background writes false first, which is why a normal pair ends with true.
TEST_F(LifecycleTest, ASecondForegroundWithNoBackgroundBetweenClearsTheFlag) {
    harness().foreground();
    EXPECT_TRUE(resumeFlag());
    harness().foreground();
    EXPECT_FALSE(resumeFlag());
    harness().foreground();
    EXPECT_TRUE(resumeFlag());
}

TEST_F(LifecycleTest, EveryResumeFlagWriteIsFlushed) {
    harness().background();
    harness().foreground();
    harness().foreground();
    const std::vector<std::string> events = harness().trace().texts("store");
    const std::vector<std::string> expected = {
        "store set key=isResumeOnLangChange bool=false", "store flush",
        "store set key=isResumeOnLangChange bool=true",  "store flush",
        "store set key=isResumeOnLangChange bool=false", "store flush",
    };
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace startup_test
