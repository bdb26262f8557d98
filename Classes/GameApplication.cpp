// Depends on: the engine (scene manager, store, audio, log, device language); the game globals, strings,
// bridge, analytics and splash.
#include "GameApplication.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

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

#ifndef MAREVELLE_ANALYTICS_TRACKING_ID
#define MAREVELLE_ANALYTICS_TRACKING_ID "UA-00000000-0"
#endif

namespace {

constexpr float kScaleX = 0.82f;
constexpr int kWidePhoneShift = 44;
constexpr int kFirstSpineKey = 1000;

void ClearSpineDataFlag(engine::KeyValueStore& store, const std::string& name) {
    store.setBoolForKey(engine::formatString(storekey::kSpineDataFlagFormat, name.c_str()), false);
    store.flush();
}

// The numbered keys ("%d", nothing else) from 1000 up to `last` that the store holds, in ascending order.
std::vector<int> StoredSpineKeys(const engine::KeyValueStore& store, int last) {
    std::vector<int> numbers;
    for (const std::string& key : store.keys()) {
        int n = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
        if (error == std::errc() && end == key.data() + key.size() && n >= kFirstSpineKey && n <= last &&
            std::to_string(n) == key)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Clears the old per-skeleton cache flags and resets the skeleton bookkeeping keys.
// Every number from 1000 up to the stored "SpineResetData" clears the flag named by its numbered key, and
// an absent key clears the flag of the empty name. The game itself stores 0 or 1000 there, but a damaged
// store may hold any bound: walking every number up to it would stall start-up for minutes (or for good,
// at the int limit), so only the keys the store holds are visited, and the empty name is cleared once, in
// its place before the first stored key past a gap. The flags left behind are the same.
void ResetSpineKeys(engine::KeyValueStore& store) {
    const int last = store.getIntegerForKey(storekey::kSpineResetData);
    long long expected = kFirstSpineKey;  // the lowest number not yet seen
    bool emptyNameCleared = false;
    for (const int n : StoredSpineKeys(store, last)) {
        if (n > expected && !emptyNameCleared) {
            ClearSpineDataFlag(store, "");
            emptyNameCleared = true;
        }
        ClearSpineDataFlag(store, store.getStringForKey(std::to_string(n)));
        expected = static_cast<long long>(n) + 1;
    }
    if (expected <= last && !emptyNameCleared) ClearSpineDataFlag(store, "");
    store.setIntegerForKey(storekey::kSpineIndex, 1);
    store.flush();
    store.setBoolForKey(storekey::kIsAppOpenFirsTimeSpine, false);
    store.flush();
    store.setIntegerForKey(storekey::kSpineResetData, kFirstSpineKey);
    store.flush();
}

}  // namespace

const char* AnalyticsTrackingId() {
    return MAREVELLE_ANALYTICS_TRACKING_ID;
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
    // The platform makes the surface next: the first scene's picture decodes meanwhile.
    SplashScreen::StartLoadingPicture();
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
