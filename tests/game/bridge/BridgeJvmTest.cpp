// Each bridge and analytics operation against recording doubles of the shell classes, the shell's
// calls into the game's native callbacks, and the launch and resume notices.
#include <functional>

#include "GameApplication.h"
#include "GoogleAnalytics.h"
#include "JvmFixture.h"
#include "MarevelleMain.h"
#include "demoClass.h"
#include "engine/director/SceneManager.h"
#include "engine/log/TraceKinds.h"

namespace bridge_test {
namespace {

using Calls = std::vector<std::string>;

// Calls a static String-argument (or no-argument) method of the shell driver.
void drive(const char* method, const char* text = nullptr) {
    // Null text picks the no-argument overload by its "()V" signature. An empty string is not
    // null, so it would still go to the String overload.
    if (!text) {
        JavaStaticMethod("org/marevelle/testing/ShellDriver", method, "()V").callVoid();
        return;
    }
    const JavaStaticMethod call("org/marevelle/testing/ShellDriver", method, "(Ljava/lang/String;)V");
    // A fatal assertion leaves only this helper. The calling test runs on, so its own expectations
    // fail as well when a driver method is missing.
    ASSERT_TRUE(call.found()) << method;
    // The wrapper holds the local reference to the Java string and has to stay in scope until the
    // call below returns, since the call is handed just the raw reference.
    const LocalRef<jstring> argument = NewJavaString(call.env(), text);
    call.callVoid({JavaArg(argument.get())});
}

// Runs a table of operations one by one and compares what the recorder took down, as
// "Class.method(arguments)" strings, with the exact list for that row. Order and number of calls
// count, so an extra call fails a row just as a missing one does.
TEST_F(JvmTest, EachOperationCallsItsShellMethodWithItsArguments) {
    GameApplication application;  // the interstitial goes through the application object
    struct Case {
        const char* name;
        std::function<void()> operation;
        Calls expected;
    };
    // Some rows pin more than a name. Language ids 5, 19 and 26 are all expected to reach the
    // shell as 13, and the two banner rows expect getAd() first, because show and hide are called
    // on the object it returns.
    const Case cases[] = {
        {"ShowFullScreenAd", [] { demoClass::ShowFullScreenAd(); }, {"BaseActivity.showInterstitialAd()"}},
        {"ShowMoreButton", [] { demoClass::ZELKPromotion_ShowMoreButton(); }, {"MainActivity.showMore()"}},
        {"HideMoreButton", [] { demoClass::ZELKPromotion_HideMoreButton(); }, {"MainActivity.hideMore()"}},
        {"HomeScreenPopup on",
         [] { demoClass::ZELKPromotion_ShowHomeScreenPopup(true); },
         {"MainActivity.mainScreenTrue()"}},
        {"HomeScreenPopup off",
         [] { demoClass::ZELKPromotion_ShowHomeScreenPopup(false); },
         {"MainActivity.mainScreenFalse()"}},
        {"LanguageCode 5", [] { demoClass::My_LanguageCodeIs(5); }, {"MainActivity.call_multilang(13)"}},
        {"LanguageCode 19", [] { demoClass::My_LanguageCodeIs(19); }, {"MainActivity.call_multilang(13)"}},
        {"LanguageCode 26", [] { demoClass::My_LanguageCodeIs(26); }, {"MainActivity.call_multilang(13)"}},
        {"Open_Share_Sheet",
         [] { demoClass::Open_Share_Sheet(); },
         {"JniBridge.SaveImageAndroidJNI(Image_Save.png)"}},
        {"gameResumeCallback", [] { demoClass::gameResumeCallback(); }, {"JniBridge.gameResumeCallback()"}},
        {"Show_Banner", [] { demoClass::Show_Banner(); }, {"MainActivity.getAd()", "MainActivity.adshow()"}},
        {"Hide_Banner", [] { demoClass::Hide_Banner(); }, {"MainActivity.getAd()", "MainActivity.adhide()"}},
        {"multi-touch on", [] { demoClass::setMultiTouchOn(true); }, {"GameSurfaceView.multitouchon()"}},
        {"multi-touch off", [] { demoClass::setMultiTouchOn(false); }, {"GameSurfaceView.multitouchoff()"}},
        {"ShowAdColonyAd", [] { demoClass::ShowAdColonyAd(); }, {"VideoAdActivity.showAdColonyVideoAd()"}},
        {"hooks that do nothing",
         [] {
             // Five hooks share one row with an empty expected list, so a shell call from any of
             // them fails it.
             demoClass::Initialize_AdmobBanner();
             demoClass::LoadZELKPromotion();
             demoClass::StartAnimation();
             demoClass::StopAnimation();
             demoClass::ConfigureAdColony();
         },
         {}},
        {"tracker",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-12-3"); },
         {"AnalyticsBridge.setTrackerWithTrackingId(UA-12-3)"}},
        {"screen",
         [] { GoogleAnalytics::sendScreen("Marevelle : Telephone view"); },
         {"AnalyticsBridge.sendScreen(Marevelle : Telephone view)"}},
        {"empty screen", [] { GoogleAnalytics::sendScreen(""); }, {"AnalyticsBridge.sendScreen()"}},
        {"event",
         [] { GoogleAnalytics::sendEvent("care", "cut", "cord", -7); },
         {"AnalyticsBridge.sendEvent(care,cut,cord,-7)"}},
        {"dimension",
         [] { GoogleAnalytics::setCustomDimension(3, "fr"); },
         {"AnalyticsBridge.setCustomDimension(3,fr)"}},
        {"uncaught on",
         [] { GoogleAnalytics::setTrackUncaughtExceptions(true); },
         {"AnalyticsBridge.setTrackUncaughtExceptions(true)"}},
        {"uncaught off",
         [] { GoogleAnalytics::setTrackUncaughtExceptions(false); },
         {"AnalyticsBridge.setTrackUncaughtExceptions(false)"}},
        {"dispatch",
         [] { GoogleAnalytics::setDispatchInterval(120); },
         {"AnalyticsBridge.setDispatchInterval(120)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.operation();
        // Checked after every operation because JNI allows very few calls while an exception is
        // pending. One left behind would upset the rows that follow.
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(takeCalls(), c.expected);
    }
    // A wrong class, name or signature would be logged rather than crash, so the whole table has
    // to end without that line.
    EXPECT_EQ(harness().log().count("Failed to find static method"), 0u);
    EXPECT_EQ(harness().log().count("called"), 2u);  // one per screen report
}

// Makes the shell throw inside each listed operation and expects the bridge to clear the exception
// before it returns to the game.
TEST_F(JvmTest, ExceptionsThrownByTheShellAreClearedAndTheNextCallWorks) {
    const std::function<void()> operations[] = {
        [] { demoClass::ZELKPromotion_ShowMoreButton(); },
        [] { demoClass::My_LanguageCodeIs(13); },
        [] { demoClass::Open_Share_Sheet(); },
        [] { demoClass::gameResumeCallback(); },
        [] { demoClass::setMultiTouchOn(true); },
        [] { demoClass::ShowAdColonyAd(); },
        [] { GoogleAnalytics::sendScreen("x"); },
        [] { GoogleAnalytics::sendEvent("a", "b", "c", 1); },
    };
    // The throw is armed again on each pass. The recorder notes a call even when it throws, hence
    // one entry per operation. The exception check is fatal because reading the calls with an
    // exception pending would not be valid.
    for (const std::function<void()>& operation : operations) {
        JavaStaticMethod("org/marevelle/testing/Recorder", "throwOnNextCall", "()V").callVoid();
        operation();
        ASSERT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(takeCalls().size(), 1u);
    }
    // A banner object that throws on the way out is not used.
    JavaStaticMethod("org/marevelle/testing/Recorder", "throwOnNextCall", "()V").callVoid();
    // getAd() is the call that throws here, so the list stops there and adshow() must not follow.
    demoClass::Show_Banner();
    EXPECT_EQ(takeCalls(), Calls{"MainActivity.getAd()"});
    // An ordinary call after the abandoned banner shows that the bridge still works.
    demoClass::ZELKPromotion_HideMoreButton();
    EXPECT_EQ(takeCalls(), Calls{"MainActivity.hideMore()"});
}

// A size sent by the shell ends up one higher in the game: "89" gives ScalePixels 90 and a stored
// ratio of 90 / 100 = 0.9.
TEST_F(JvmTest, TheShellsBannerSizeSqueezesTheRunningSceneFromItsTop) {
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    drive("scaleMyView", "89");
    EXPECT_EQ(ScalePixels, 90.0f);
    EXPECT_EQ(scene()->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    // The anchor and the stored ratio change at once, but the scale itself is animated: still 1.0
    // right after the call and 0.9 half a second later.
    EXPECT_EQ(scene()->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.9f);
    harness().advance(0.5);
    EXPECT_FLOAT_EQ(scene()->getScaleY(), 0.9f);
    EXPECT_TRUE(harness().log().contains("89 View Scale"));
}

TEST_F(JvmTest, TheShellsFullSizeOnAFullSizeSceneStoresNothingAndBadSizesAreIgnored) {
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    // Cleared after the setting above is written, so that the count of store writes at the end
    // covers only what the sizes cause.
    harness().trace().clear();
    drive("scaleMyView", "99");
    EXPECT_EQ(scene()->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    // Not a number, a negative number, and one past the top: "99" already gives the full 100, so
    // "100" would overshoot it.
    for (const char* bad : {"abc", "-3", "100"}) drive("scaleMyView", bad);
    EXPECT_EQ(ScalePixels, 100.0f);
    harness().advance(0.6);
    EXPECT_EQ(scene()->getScaleY(), 1.0f);
    EXPECT_EQ(harness().trace().count(engine::trace::kStoreSet()), 0u);
}

TEST_F(JvmTest, TheShellsVideoAdAndShareCallbacksReachTheGame) {
    drive("videoAdAvailable");
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
    EXPECT_TRUE(harness().log().contains("message box: AdColony ad Available: AdColony ad Available"));
    drive("videoAdShown");
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());
    drive("shareDone");
    EXPECT_TRUE(harness().log().contains("Sharing Done"));
    EXPECT_EQ(harness().trace().count(engine::trace::kStoreFlush()), 2u);
}

// Starts with language 26 already saved. The game keeps 26 as its own id while the shell is told
// 13. The saved values must be in the store before launch, which reads them.
TEST_F(JvmTest, LaunchTellsTheShellEnglishSetsTheTrackerAndHidesTheMoreButton) {
    store().setBoolForKey("IsLocalAppLanguage", true);
    store().setIntegerForKey("MyMultiLanguageID", 26);
    GameApplication application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    EXPECT_EQ(LanguageID, 26);
    const Calls atLaunch = {
        "MainActivity.call_multilang(13)",
        std::string("AnalyticsBridge.setTrackerWithTrackingId(") + AnalyticsTrackingId() + ")",
        "MainActivity.hideMore()",
    };
    // Taking the calls also empties the recorder, so the comparison after the splash sees only
    // what happened since launch.
    EXPECT_EQ(takeCalls(), atLaunch);
    harness().advance(1.5);
    // The splash hides the button again and hands over to the title screen, which reports itself.
    const Calls atHandOver = {"MainActivity.hideMore()",
                              "AnalyticsBridge.sendScreen(Marevelle : Main_Screen)"};
    EXPECT_EQ(takeCalls(), atHandOver);
}

// The first foreground after a background sends nothing. A second one with no background in
// between sends the notice.
TEST_F(JvmTest, OnlyASecondForegroundInARowSendsTheResumeNotice) {
    GameApplication application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    // Drops the calls made by the launch itself.
    takeCalls();
    harness().background();
    harness().foreground();
    EXPECT_EQ(takeCalls(), Calls{});
    harness().foreground();
    EXPECT_EQ(takeCalls(), Calls{"JniBridge.gameResumeCallback()"});
    // The default passed is true, so a false result can only come from a value that was really
    // stored.
    EXPECT_FALSE(store().getBoolForKey("isResumeOnLangChange", true));
}

// Without a VM a bridge operation returns quietly and nothing is recorded. Once JNI_OnLoad has
// been given the VM, the same operation reaches the shell.
TEST_F(JvmTest, TheLoadingVmBecomesTheShellVm) {
    // Kept so that the VM can be put back, first by hand and then through JNI_OnLoad.
    JavaVM* vm = JavaShell::getJavaVM();
    JavaShell::setJavaVM(nullptr);
    demoClass::ZELKPromotion_ShowMoreButton();
    JavaShell::setJavaVM(vm);  // the recorder needs the VM back
    EXPECT_EQ(takeCalls(), Calls{});
    JavaShell::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
    demoClass::ZELKPromotion_ShowMoreButton();
    EXPECT_EQ(takeCalls(), Calls{"MainActivity.showMore()"});
}

}  // namespace
}  // namespace bridge_test
