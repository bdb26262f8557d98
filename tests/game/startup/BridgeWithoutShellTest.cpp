// The bridge and analytics with no Java VM: every call is a no-op but traced, the analytics failures
// are logged, and the shell's callbacks still act on the running scene and the store.
#include "GoogleAnalytics.h"
#include "JavaShell.h"
#include "StartupFixture.h"
#include "demoClass.h"
#include "engine/director/SceneManager.h"
#include "engine/scene/Layer.h"

namespace startup_test {
namespace {

// Fixture for the calls in both directions across the bridge while no Java VM is set. The tests
// call the bridge's static functions and then read four places for the result: the trace, the log,
// the key-value store and the scene that SetUp made the running one. The trace shows what would
// have gone to the shell, so a silent no-op can be told from a call that never happened.
class BridgeTest : public StartupTest {
protected:
    void SetUp() override {
        // The null VM is set before anything else, so no later step of the set-up can reach Java.
        JavaShell::setJavaVM(nullptr);
        device();
        scene_ = engine::Scene::create();
        harness().runScene(scene_);
        // One frame goes by so that the scene has been run before a test makes its first call.
        harness().advanceFrames(1);
    }
    engine::Scene* scene_ = nullptr;
};

// Counts the lines that match in all three of tag, whole message and Debug priority. A longer
// message that merely contains the text is not counted, so the exact counts below hold.
size_t countSystemLines(const engine::Log& log, const char* tag, const std::string& message) {
    size_t count = 0;
    for (const engine::LogLine& line : log.lines()) {
        if (line.tag == tag && line.message == message && line.priority == engine::LogPriority::Debug)
            ++count;
    }
    return count;
}

// Eighteen calls leave fourteen trace lines. The full-screen ad is silent because the application
// is not launched here, and StartAnimation, StopAnimation and ConfigureAdColony have no line
// either.
TEST_F(BridgeTest, EveryCallIntoTheShellIsANoOp) {
    demoClass::ShowFullScreenAd();
    demoClass::ZELKPromotion_ShowMoreButton();
    demoClass::ZELKPromotion_HideMoreButton();
    demoClass::ZELKPromotion_ShowHomeScreenPopup(true);
    demoClass::ZELKPromotion_ShowHomeScreenPopup(false);
    demoClass::My_LanguageCodeIs(19);
    demoClass::Open_Share_Sheet();
    demoClass::gameResumeCallback();
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadZELKPromotion();
    demoClass::Show_Banner();
    demoClass::Hide_Banner();
    demoClass::setMultiTouchOn(true);
    demoClass::setMultiTouchOn(false);
    demoClass::ShowAdColonyAd();
    demoClass::StartAnimation();
    demoClass::StopAnimation();
    demoClass::ConfigureAdColony();
    // None of the calls may leave a side effect behind: no stored key and no squeeze of the scene.
    EXPECT_EQ(store().size(), 0u);
    EXPECT_EQ(scene_->getScaleY(), 1.0f);
    // What the shell would have been asked, in order; the full-screen ad needs the application.
    const std::vector<std::string> asked = {
        "shell call op=ZELKPromotion_ShowMoreButton java=MainActivity.showMore",
        "shell call op=ZELKPromotion_HideMoreButton java=MainActivity.hideMore",
        "shell call op=ZELKPromotion_ShowHomeScreenPopup show=true java=MainActivity.mainScreenTrue",
        "shell call op=ZELKPromotion_ShowHomeScreenPopup show=false java=MainActivity.mainScreenFalse",
        "shell call op=My_LanguageCodeIs id=19 arg=13 java=MainActivity.call_multilang",
        "shell call op=Open_Share_Sheet arg=Image_Save.png java=JniBridge.SaveImageAndroidJNI",
        "shell call op=gameResumeCallback java=JniBridge.gameResumeCallback",
        "shell call op=Initialize_AdmobBanner",
        "shell call op=LoadZELKPromotion",
        "shell call op=Show_Banner then=adshow java=MainActivity.getAd",
        "shell call op=Hide_Banner then=adhide java=MainActivity.getAd",
        "shell call op=setMultiTouchOn on=true java=GameSurfaceView.multitouchon",
        "shell call op=setMultiTouchOn on=false java=GameSurfaceView.multitouchoff",
        "shell call op=ShowAdColonyAd java=VideoAdActivity.showAdColonyVideoAd",
    };
    // The whole list is compared, so an extra, missing or reordered line fails the test as well as
    // a changed one.
    EXPECT_EQ(harness().trace().texts("shell"), asked);
}

TEST_F(BridgeTest, TheFullScreenAdAndTheShellsCallbacksAreTraced) {
    // The full-screen ad gets its trace line only once the application exists. The launch leaves
    // trace lines of its own, so the trace is cleared before the calls under test.
    launch();
    harness().trace().clear();
    demoClass::ShowFullScreenAd();
    demoClass::ScaleMyView("abc");
    demoClass::isAdColonyAdAvailable();
    demoClass::saveShareCallback();
    EXPECT_EQ(harness().trace().texts("shell"),
              (std::vector<std::string>{
                  "shell call op=ShowFullScreenAd java=BaseActivity.showInterstitialAd",
                  "shell callback op=ScaleMyView text=abc",
                  "shell callback op=isAdColonyAdAvailable",
                  "shell callback op=saveShareCallback",
              }));
}

// Seven calls are made, two of them screen reports. Each call logs one failure under the shared
// tag, and a screen report logs "called" as well.
TEST_F(BridgeTest, AnalyticsLogsEachMissingMethodAndScreenReportsSayCalledFirst) {
    GoogleAnalytics::setTrackerWithTrackingId("UA-1");
    GoogleAnalytics::sendScreen("Marevelle : Telephone view");
    GoogleAnalytics::sendScreen("");
    GoogleAnalytics::sendEvent("a", "b", "c", 1);
    GoogleAnalytics::setCustomDimension(1, "v");
    GoogleAnalytics::setTrackUncaughtExceptions(true);
    GoogleAnalytics::setDispatchInterval(30);
    const engine::Log& log = harness().log();
    const char* tag = "GoogleAnalyticsJni";
    EXPECT_EQ(countSystemLines(log, tag, "called"), 2u);
    EXPECT_EQ(countSystemLines(log, tag, "Failed to find static method of sendScreen"), 2u);
    for (const char* method : {"setTrackerWithTrackingId", "sendEvent", "setCustomDimension",
                               "setTrackUncaughtExceptions", "setDispatchInterval"}) {
        EXPECT_EQ(countSystemLines(log, tag, std::string("Failed to find static method of ") + method), 1u)
            << method;
    }
    // "called" comes before the failure of the same report.
    std::vector<std::string> analytics;
    for (const engine::LogLine& line : log.lines()) {
        if (line.tag == tag) analytics.push_back(line.message);
    }
    // Stops the test before the indexing below could run past the end. Entry 0 is the failure of
    // the tracker call, so the first screen report fills entries 1 and 2.
    ASSERT_GE(analytics.size(), 3u);
    EXPECT_EQ(analytics[1], "called");
    EXPECT_EQ(analytics[2], "Failed to find static method of sendScreen");
    // The trace has every call with its arguments, the empty screen name included.
    EXPECT_EQ(harness().trace().texts("analytics"),
              (std::vector<std::string>{
                  "analytics tracker id=UA-1",
                  R"(analytics screen name="Marevelle : Telephone view")",
                  R"(analytics screen name="")",
                  "analytics event category=a action=b label=c value=1",
                  "analytics dimension index=1 value=v",
                  "analytics exceptions track=true",
                  "analytics dispatch interval=30",
              }));
}

// The size is text holding one less than the percentage to keep: "89" gives 89 + 1 = 90, and 90 /
// 100 is the stored ratio 0.9. With the ad at the bottom the anchor moves to the top edge, so the
// squeeze frees room below.
TEST_F(BridgeTest, ABannerSizeSqueezesTheRunningSceneFromItsTopEdge) {
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    demoClass::ScaleMyView("89");
    EXPECT_EQ(ScalePixels, 90.0f);
    EXPECT_EQ(scene_->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    // The ratio is stored at once, but the scene's own scale has not moved yet, because the
    // squeeze runs as an action over the coming frames.
    EXPECT_EQ(scene_->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.9f);
    EXPECT_TRUE(harness().log().contains("89 View Scale"));
    // Partway through, the scale must lie strictly between both ends, which a jump to the final
    // value would fail.
    harness().advanceFrames(15);
    EXPECT_GT(scene_->getScaleY(), 0.9f);
    EXPECT_LT(scene_->getScaleY(), 1.0f);
    harness().advance(0.5);
    EXPECT_FLOAT_EQ(scene_->getScaleY(), 0.9f);
    // Only the height is squeezed; the width keeps its full scale.
    EXPECT_FLOAT_EQ(scene_->getScaleX(), 1.0f);
}

// The mirror case: with the flag false the anchor is the bottom edge, so the room is freed above.
// "79" gives 80 and a scale of 0.8.
TEST_F(BridgeTest, ABannerAtTheTopKeepsTheBottomEdge) {
    store().setBoolForKey("Ad_Gravity_Bottom", false);
    demoClass::ScaleMyView("79");
    EXPECT_EQ(scene_->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    harness().advance(0.6);
    EXPECT_FLOAT_EQ(scene_->getScaleY(), 0.8f);
}

// "99" gives 100, a scale of 1 that the scene already has. The anchor still moves to the top edge,
// but no ratio is written and the scale stays put.
TEST_F(BridgeTest, AFullSizeBannerOnAFullSizeSceneChangesNothing) {
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    // Counted after the gravity flag is stored, and the trace is cleared after it too, so that
    // only writes by ScaleMyView would show.
    const size_t keys = store().size();
    harness().trace().clear();
    demoClass::ScaleMyView("99");
    EXPECT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(scene_->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(store().size(), keys);
    EXPECT_EQ(harness().trace().count("store set"), 0u);
    harness().advance(0.6);
    EXPECT_EQ(scene_->getScaleY(), 1.0f);
}

// Accepted text is a plain whole number from 0 to 99. By the plus-one rule "100" would stretch the
// scene to 101 %, "-1" would flatten it to 0 and "-50" would flip it to -49 %. Spaces, exponents,
// hex, fractions, a lone sign and a number too large for 32 bits are refused as well.
TEST_F(BridgeTest, BannerSizesThatWouldFlipOrStretchTheSceneAreIgnored) {
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    harness().trace().clear();
    for (const char* text : {"", "abc", "8 9", " 89", "89 ", "1e2", "0x10", "12.5", "-1", "-50", "100", "250",
                             "99999999999", "+"}) {
        SCOPED_TRACE(text);
        demoClass::ScaleMyView(text);
        EXPECT_EQ(ScalePixels, 100.0f);
    }
    harness().advance(0.6);
    EXPECT_EQ(scene_->getScaleY(), 1.0f);
    // The anchor is still the centre, so a refused size is dropped before anything is touched,
    // unlike the accepted "99", which moves the anchor.
    EXPECT_EQ(scene_->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(harness().trace().count("store set"), 0u);
    // One log line for each of the fourteen texts above; a text added to the list raises this
    // count.
    EXPECT_EQ(harness().log().count("ignored"), 14u);
    // The lowest banner size still scales: 0 gives 1 %.
    demoClass::ScaleMyView("0");
    EXPECT_EQ(ScalePixels, 1.0f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.01f);
}

// Two names differ only in the case of one letter: isAdColonyAdAvailable is the shell's callback
// that sets the flag, and isAdcolonyAdAvailable reads it.
TEST_F(BridgeTest, VideoAdCallbacksShowTheirMessageAndKeepTheAvailability) {
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());
    demoClass::isAdColonyAdAvailable();
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
    EXPECT_TRUE(harness().log().contains("message box: AdColony ad Available: AdColony ad Available"));
    demoClass::AdColonyVideoShown();
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());
    // Once the video has been shown the key is still in the store, now reading false, rather than
    // being erased.
    EXPECT_TRUE(store().hasKey("isAdColonyAdAvailable"));
    EXPECT_TRUE(harness().log().contains("message box: AdColony Video Compelte: AdColony Video Compelte"));
    // One flush for each of the two callbacks, so the flag is on disk as soon as it changes.
    EXPECT_EQ(harness().trace().count("store flush"), 2u);
}

// The share callback only logs and leaves isShare set; it is ResumeGame that clears the flag and
// resumes the effects, once.
TEST_F(BridgeTest, ShareDoneAndResumeNoticeOnlyLogAndClearTheShareFlag) {
    isShare = true;
    demoClass::saveShareCallback();
    EXPECT_TRUE(harness().log().contains("Sharing Done"));
    EXPECT_TRUE(isShare);
    demoClass::ResumeGame();
    EXPECT_FALSE(isShare);
    EXPECT_TRUE(harness().log().contains("Setting ResumeGame"));
    EXPECT_EQ(harness().trace().count("effects resume"), 1u);
}

}  // namespace
}  // namespace startup_test
