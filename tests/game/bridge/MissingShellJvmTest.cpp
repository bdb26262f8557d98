// A Java VM whose class path holds none of the shell classes: every operation is a no-op, analytics
// logs its failures, nothing is left pending and launch goes on.
#include "GameApplication.h"
#include "GoogleAnalytics.h"
#include "JvmFixture.h"
#include "ShellCallbacks.h"
#include "ShellOperations.h"
#include "demoClass.h"
#include "engine/director/SceneManager.h"

namespace bridge_test {
namespace {

TEST_F(JvmTest, WithoutTheShellClassesEveryOperationIsANoOpAndNothingIsPending) {
    GameApplication application;
    CallEveryBridgeOperation();
    ASSERT_FALSE(env()->ExceptionCheck());
    CallEveryAnalyticsOperation("UA-1");
    ASSERT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(harness().log().count("Failed to find static method of "), 6u);
    EXPECT_TRUE(harness().log().contains("Failed to find static method of sendScreen"));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
    EXPECT_EQ(store().size(), 0u);
}

TEST_F(JvmTest, WithoutTheBridgeClassTheCallbacksAreNotBoundAndLaunchGoesOn) {
    EXPECT_FALSE(RegisterShellCallbacks(env()));
    EXPECT_FALSE(env()->ExceptionCheck());
    GameApplication application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    harness().advance(1.6);
    EXPECT_NE(harness().engine().sceneManager().getRunningScene(), nullptr);
    EXPECT_EQ(harness().log().count("Failed to find static method of setTrackerWithTrackingId"), 1u);
    EXPECT_FALSE(env()->ExceptionCheck());
}

}  // namespace
}  // namespace bridge_test
