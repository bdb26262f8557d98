/*
 * Checks what a launch leaves behind: the language id, the layout globals, the store keys with the
 * order of their writes, the view, and the splash that leads to the main screen. Tests that need a
 * stored value, an override or a special frame call device() first, prepare it, and then call
 * launch(), which would otherwise make a default device itself. Store writes are checked through
 * the trace, where each set and flush is an event, and the final values through the store.
 */
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Main_Screen.h"
#include "MarevelleMain.h"
#include "MultiLanguage.h"
#include "SplashScreen.h"
#include "StartupFixture.h"
#include "engine/director/SceneManager.h"
#include "engine/scene/Layer.h"

namespace startup_test {
namespace {

using engine::Size;

// The store events of the trace, in order ("store set key=... ..." and "store flush").
std::vector<std::string> storeEvents(engine::testing::Harness& harness) {
    return harness.trace().texts("store");
}

TEST_F(StartupTest, FirstLaunchOnAFrenchDeviceTakesTheDeviceLanguageAndResetsTheSpineKeys) {
    ScopedLocale french("fr_FR.UTF-8");
    launch();

    EXPECT_EQ(LanguageID, 19);
    EXPECT_FALSE(store().hasKey("IsLocalAppLanguage"));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    ASSERT_TRUE(store().hasKey("IsAppOpenFirsTime_Spine"));
    // The default of true makes a missing key fail here, so false can only come from a stored
    // value.
    EXPECT_FALSE(store().getBoolForKey("IsAppOpenFirsTime_Spine", true));
    ASSERT_TRUE(store().hasKey("SpineDataFlag_"));
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_", true));
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store().getBoolForKey("Ad_Gravity_Bottom"));
    EXPECT_FLOAT_EQ(scaleX, 0.82f);
    EXPECT_NE(towerPositions, nullptr);
}

// The first pass finds no bound, clears nothing and stores 1000. The second pass then covers
// number 1000 alone; no string is stored under that key, so the flag cleared is the bare
// "SpineDataFlag_". The nine sets, each followed by its flush, make 18 events.
TEST_F(StartupTest, EveryLaunchWriteIsFlushedAtOnceInLaunchOrder) {
    ScopedLocale english("en_GB.UTF-8");
    launch();
    // The first housekeeping pass on an empty store makes no iteration; the second makes one.
    const std::vector<std::string> expectedSets = {
        "store set key=SpineIndex integer=1",        "store set key=IsAppOpenFirsTime_Spine bool=false",
        "store set key=SpineResetData integer=1000", "store set key=SpineDataFlag_ bool=false",
        "store set key=SpineIndex integer=1",        "store set key=IsAppOpenFirsTime_Spine bool=false",
        "store set key=SpineResetData integer=1000", "store set key=Scale_Ratio real=1",
        "store set key=Ad_Gravity_Bottom bool=true",
    };
    std::vector<std::string> expected;
    for (const std::string& set : expectedSets) {
        expected.push_back(set);
        expected.push_back("store flush");
    }
    EXPECT_EQ(storeEvents(harness()), expected);
}

// The keys the first housekeeping pass clears, given the stored bound and numbered keys; the second pass
// then runs with the bound of 1000 that the first one stored.
struct SpineResetCase {
    const char* name;
    // Put in SpineResetData before launch. It is the last number covered, counting from 1000: 999
    // covers nothing, 1000 covers one number and 1002 covers three.
    int storedBound;
    // Each key is a number written as text and its value is the ending of a flag name, so {"1001",
    // "b"} leads to SpineDataFlag_b.
    std::vector<std::pair<std::string, std::string>> numberedKeys;
    // Flag names in the order they are cleared. A number with no stored string gives the bare
    // "SpineDataFlag_", and a whole run of such numbers gives it once: bound 100000 with no keys
    // expects a single entry.
    std::vector<std::string> firstPassFlags;
};

TEST_F(StartupTest, AnyStoredSpineBoundStartsWithABoundedNumberOfWritesAndClearsTheSameFlags) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // The rows near the int limit guard against stepping through every number or overflowing past
    // the last one. "01000" and "+1001" must not count as 1000 and 1001, because only the plain
    // decimal spelling names a key.
    const std::vector<SpineResetCase> cases = {
        {"below the first key", 999, {{"1000", "a"}}, {}},
        {"what the game stores", 1000, {{"1000", "a"}, {"1001", "b"}}, {"SpineDataFlag_a"}},
        {"no numbered key", 1000, {}, {"SpineDataFlag_"}},
        {"a gap before a key",
         1002,
         {{"1000", "a"}, {"1002", "c"}},
         {"SpineDataFlag_a", "SpineDataFlag_", "SpineDataFlag_c"}},
        {"a gap after the keys",
         1002,
         {{"1000", "a"}, {"1001", "b"}},
         {"SpineDataFlag_a", "SpineDataFlag_b", "SpineDataFlag_"}},
        {"a damaged bound", 100000, {}, {"SpineDataFlag_"}},
        {"the int limit", kIntMax, {{"01000", "x"}, {"+1001", "y"}}, {"SpineDataFlag_"}},
        {"a key at the int limit",
         kIntMax,
         {{"1000", "a"}, {"2147483647", "z"}},
         {"SpineDataFlag_a", "SpineDataFlag_", "SpineDataFlag_z"}},
        {"a negative bound", -5, {}, {}},
    };
    for (const SpineResetCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A new harness for each row, so keys stored for one row don't reach the next.
        device();
        store().setIntegerForKey("SpineResetData", row.storedBound);
        for (const auto& [key, value] : row.numberedKeys) store().setStringForKey(key, value);
        // Drops the writes that prepared the row, leaving only those of the launch to be counted.
        harness().trace().clear();
        launch();
        std::vector<std::string> cleared;
        for (const std::string& event : storeEvents(harness())) {
            // This write ends the first pass. Without the break the second pass would be collected
            // as well: the row with bound 999 expects nothing, but once the bound is 1000 its key
            // "1000" would add SpineDataFlag_a.
            if (event == "store set key=SpineIndex integer=1") break;
            const std::string prefix = "store set key=", suffix = " bool=false";
            // Keeps the text between prefix and suffix, so "store set key=SpineDataFlag_a
            // bool=false" gives "SpineDataFlag_a".
            if (event.starts_with(prefix + "SpineDataFlag_") && event.ends_with(suffix))
                cleared.push_back(event.substr(prefix.size(), event.size() - prefix.size() - suffix.size()));
        }
        EXPECT_EQ(cleared, row.firstPassFlags);
        // Each clear is one write and one flush, so the whole launch stays a handful of writes.
        EXPECT_LE(harness().trace().count("store set"), row.firstPassFlags.size() + 10);
        EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
        for (const std::string& flag : row.firstPassFlags) EXPECT_TRUE(store().hasKey(flag)) << flag;
    }
}

TEST_F(StartupTest, AStoredLanguageChoiceWinsOverTheDeviceLanguage) {
    ScopedLocale french("fr_FR.UTF-8");
    device();
    store().setBoolForKey("IsLocalAppLanguage", true);
    // The stored id 26 differs from both the 19 of the French device and the default 13, so the
    // result shows which source won.
    store().setIntegerForKey("MyMultiLanguageID", 26);
    launch();
    EXPECT_EQ(LanguageID, 26);
}

TEST_F(StartupTest, TheLaunchersLanguageOverrideStandsForTheDevice) {
    ScopedLocale english("en_GB.UTF-8");
    device();
    // The override must be in place before launch, which is when the language is read; the English
    // locale alone would give 13.
    harness().engine().deviceLanguage().setOverride("fr");
    launch();
    EXPECT_EQ(LanguageID, 19);
}

TEST_F(StartupTest, ADeviceLanguageOutsideTheTableGivesEnglish) {
    ScopedLocale unknown("xx_XX.UTF-8");
    launch();
    EXPECT_EQ(LanguageID, 13);
}

TEST_F(StartupTest, OnlyTheFourWidePhoneFramesShiftThePanelAndEveryFrameLaysOutAt1024By768) {
    struct Case {
        Size frame;
        bool widePhone;
    };
    // The match is on the exact size and orientation: 568 x 320 counts, but 568 x 321 and the
    // upright 640 x 1136 do not.
    const Case cases[] = {
        {{1136, 640}, true},   {{1334, 750}, true}, {{2208, 1242}, true}, {{568, 320}, true},
        {{1242, 2208}, false}, {{568, 321}, false}, {{640, 1136}, false}, {{2048, 1536}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        // The globals outlive the application, so a row must not start with the panel shift of the
        // row before it.
        resetGameGlobals();
        device(c.frame);
        launch();
        EXPECT_EQ(GlobalSizeX, c.frame.width);
        EXPECT_EQ(GlobalSizeY, c.frame.height);
        EXPECT_EQ(isIphone5, c.widePhone);
        EXPECT_EQ(I5_Width, c.widePhone ? 44 : 0);
        const engine::SceneManager& scenes = harness().engine().sceneManager();
        EXPECT_EQ(scenes.getWinSize(), Size(1024, 768));
        // The interval is a float widened to double. Writing 1.0 / 60.0 here would differ by more
        // than EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(scenes.getAnimationInterval(), static_cast<double>(1.0f / 60.0f));
    }
}

TEST_F(StartupTest, LaunchNamesAViewOnlyWhenThePlatformMadeNoneAndAsksForItsSurface) {
    device();
    engine::SceneManager& scenes = harness().engine().sceneManager();
    // Switched on first so that the later check shows the launch switching it off.
    scenes.setDisplayStats(true);
    GameApplication& application = launch();
    ASSERT_NE(scenes.getOpenGLView(), nullptr);
    EXPECT_EQ(scenes.getOpenGLView()->getViewName(), "AndroidSampleProject");
    EXPECT_FALSE(scenes.isDisplayStats());
    application.initGLContextAttrs();
    EXPECT_EQ(scenes.getGLContextAttrs(), (engine::GLContextAttrs{8, 8, 8, 8, 24, 8}));

    // With a view already set, a second launch must keep it and its name.
    scenes.setOpenGLView(engine::GLView::create("desktop window"));
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    EXPECT_EQ(scenes.getOpenGLView()->getViewName(), "desktop window");
}

TEST_F(StartupTest, LaunchRunsTheSplashWhichHandsOverToTheMainScreenAfterOneAndAHalfSeconds) {
    launch();
    harness().advanceFrames(1);
    EXPECT_NE(harness().findFirst<SplashScreen>(), nullptr);
    harness().advanceFrames(88);  // 89 frames: just short of 1.5 s
    EXPECT_NE(harness().findFirst<SplashScreen>(), nullptr);
    // 1.5 s is 90 frames at 60 a second; this reaches frame 91, one past the hand-over.
    harness().advanceFrames(2);
    EXPECT_EQ(harness().findFirst<SplashScreen>(), nullptr);
    EXPECT_NE(harness().findFirst<Main_Screen>(), nullptr);
}

TEST_F(StartupTest, TouchesAndTheBackKeyDuringTheSplashChangeNothing) {
    launch();
    harness().advanceFrames(1);
    harness().tap({512, 384});
    harness().backKey();
    // Frame 31 is far short of the 90 the splash lasts, so only the tap or the key could have
    // ended it by now.
    harness().advanceFrames(30);
    EXPECT_NE(harness().findFirst<SplashScreen>(), nullptr);
}

TEST_F(StartupTest, TheStartHookMakesTheApplicationInstanceAndLogsUnderMain) {
    device();
    // The hook returns an application that the caller owns; here the unique_ptr deletes it at the
    // end of the test.
    std::unique_ptr<engine::Application> application(marevelle_app_init(nullptr));
    ASSERT_NE(dynamic_cast<GameApplication*>(application.get()), nullptr);
    EXPECT_EQ(engine::Application::getInstance(), application.get());
    bool logged = false;
    for (const engine::LogLine& line : harness().log().lines()) logged = logged || line.tag == "main";
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace startup_test
