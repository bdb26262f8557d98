// Depends on: the engine (scene manager, store, audio, log, device language); the game globals, strings,
// bridge, analytics and splash.
#include "GameApplication.h"

#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "JavaShell.h"
#include "MultiLanguage.h"
#include "SplashScreen.h"
#include "demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/store/KeyValueStore.h"

#ifndef MARVELLE_ANALYTICS_TRACKING_ID
#define MARVELLE_ANALYTICS_TRACKING_ID "UA-00000000-0"
#endif

namespace {

constexpr float kScaleX = 0.82f;
constexpr int kWidePhoneShift = 44;
constexpr int kFirstSpineKey = 1000;

// Clears the old per-skeleton cache flags and resets the skeleton bookkeeping keys.
void ResetSpineKeys(engine::KeyValueStore& store) {
    for (int n = kFirstSpineKey; n <= store.getIntegerForKey(storekey::kSpineResetData); ++n) {
        const std::string name = store.getStringForKey(engine::formatString("%d", n));
        store.setBoolForKey(engine::formatString(storekey::kSpineDataFlagFormat, name.c_str()), false);
        store.flush();
    }
    store.setIntegerForKey(storekey::kSpineIndex, 1);
    store.flush();
    store.setBoolForKey(storekey::kIsAppOpenFirsTimeSpine, false);
    store.flush();
    store.setIntegerForKey(storekey::kSpineResetData, kFirstSpineKey);
    store.flush();
}

}  // namespace

const char* AnalyticsTrackingId() {
    return MARVELLE_ANALYTICS_TRACKING_ID;
}

bool GameApplication::IsWidePhoneFrame(engine::Size frame) {
    constexpr engine::Size kWideFrames[] = {{568, 320}, {2208, 1242}, {1334, 750}, {1136, 640}};
    for (const engine::Size& wide : kWideFrames) {
        if (frame.width == wide.width && frame.height == wide.height) return true;
    }
    return false;
}

void GameApplication::initGLContextAttrs() {
    engine::context().sceneManager().setGLContextAttrs(kGLContextAttrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Context& context = engine::context();
    engine::KeyValueStore& store = context.store();
    engine::SceneManager& scenes = context.sceneManager();

    // The platform usually made the view already; otherwise the game names one.
    if (!scenes.getOpenGLView()) scenes.setOpenGLView(engine::GLView::create("AndroidSampleProject"));

    if (store.getBoolForKey(storekey::kIsLocalAppLanguage)) {
        LanguageID = store.getIntegerForKey(storekey::kMyMultiLanguageID);
    } else {
        LanguageID = getCurrentLanguageID();
    }
    demoClass::My_LanguageCodeIs(LanguageID);

    ResetSpineKeys(store);
    LoadMultiLanguageTable("MultiLanguage.plist");

    // No design resolution yet, so the window size is the device frame in pixels.
    const engine::Size frame = scenes.getWinSize();
    GlobalSizeX = frame.width;
    GlobalSizeY = frame.height;
    if (IsWidePhoneFrame(frame)) {
        isIphone5 = true;
        I5_Width = kWidePhoneShift;
    }

    ResetSpineKeys(store);
    store.setFloatForKey(storekey::kScaleRatio, 1.0f);
    store.flush();
    store.setBoolForKey(storekey::kAdGravityBottom, true);
    store.flush();

    scenes.setDisplayStats(false);
    scenes.setAnimationInterval(1.0f / 60.0f);
    scenes.setDesignResolutionSize(kDesignSize.width, kDesignSize.height);
    scaleX = kScaleX;

    GoogleAnalytics::setTrackerWithTrackingId(AnalyticsTrackingId());
    scenes.runWithScene(SplashScreen::createScene());
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadZELKPromotion();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Context& context = engine::context();
    engine::KeyValueStore& store = context.store();
    store.setBoolForKey(storekey::kIsResumeOnLangChange, false);
    store.flush();
    context.sceneManager().pause();
    context.audio().pauseAllEffects();
    context.audio().pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Context& context = engine::context();
    engine::KeyValueStore& store = context.store();
    // Only a second foreground with no background between tells the shell (after a language change).
    if (!store.getBoolForKey(storekey::kIsResumeOnLangChange)) {
        store.setBoolForKey(storekey::kIsResumeOnLangChange, true);
        store.flush();
    } else {
        store.setBoolForKey(storekey::kIsResumeOnLangChange, false);
        store.flush();
        demoClass::gameResumeCallback();
    }
    engine::log("GameApplication: will enter foreground");
    context.sceneManager().resume();
    context.audio().resumeAllEffects();
    context.audio().resumeBackgroundMusic();
}

int GameApplication::getCurrentLanguageID() {
    return LanguageIdForCode(engine::context().deviceLanguage().code());
}

void GameApplication::ShowFullScreenAd() {
    TraceShellCall("ShowFullScreenAd", {}, shellclass::kBaseActivity, "showInterstitialAd");
    JavaStaticMethod(shellclass::kBaseActivity, "showInterstitialAd", "()V").callVoid();
}
