// The whole story, played by the autoplay headless, on a Java VM whose shell is broken
// (BRIDGE_TEST_CLASS_PATH: no shell classes at all, or shell classes whose every method throws): it
// reaches the end and no Java exception is left pending after any frame.
#include <gtest/gtest.h>

#include "JavaShell.h"
#include "JavaShellHost.h"
#include "StoryPlay.h"

namespace {

TEST(BrokenShell, TheStoryPlaysToTheEndWithNothingPending) {
    ASSERT_TRUE(StartJavaShell(BRIDGE_TEST_CLASS_PATH));
    story_e2e::StoryRun run;
    ASSERT_TRUE(run.launched());
    JNIEnv* env = JavaShell::getEnv();
    ASSERT_NE(env, nullptr);
    ASSERT_FALSE(env->ExceptionCheck()) << "pending after launch";
    marevelle::desktop::Autoplay player = run.makeAutoplay();
    const uint64_t limit = run.frame() + static_cast<uint64_t>(story_e2e::kStoryLimitSeconds * 60);
    while (!player.finished() && run.frame() < limit) {
        run.step(player);
        ASSERT_FALSE(env->ExceptionCheck()) << "pending after frame " << run.frame();
    }
    EXPECT_TRUE(player.finished()) << "the autoplay did not get the baby to sleep";
}

}  // namespace
