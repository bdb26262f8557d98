// The main screen's intro timeline, its buttons once the title is built, the spoken title's lock,
// the music and effects switches across a return to the screen, the play button's way into the
// story, and the keys.
#include <string>

#include "MenusFixture.h"
#include "Phase1_TelephoneView.h"
#include "TransitionRoundFade.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"

namespace menus_test {
namespace {

namespace trace = engine::trace;

// Events can only land on a frame, so the checks below sit one frame before or after the time they
// are about.
constexpr double kFrame = engine::testing::Harness::kFrame;

using MainScreenTest = MenusTest;

// Each start binds its effect id to a name, $siren or $steps, and the later stop must carry that
// same id, so stopping the wrong loop does not pass. The spoken title is timed from the title
// itself: it is built one frame after 6.2 and speaks 1.0 s later, at about 7.2 s.
TEST_F(MainScreenTest, TheIntroSoundsAndTheTitleComeOnTheirTimeline) {
    using namespace engine::testing::steps;
    Main_Screen* screen = startMainScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Which_Level, 0);
    EXPECT_EQ(timeline_.run({
                  at(0.5, R"(music start file="MAIN SCREEN.mp3" loop=true)"),
                  at(0.5, R"(effect start id=$siren file="ambulance entry.mp3" loop=true)"),
                  at(2.5, R"(effect start id=$steps file="Nurse_Walk_Back.mp3" loop=true)"),
                  at(2.5, trace::kEffectStop("id=$siren by=stop")),
                  advanceTo(6.2 - kFrame),
                  check("no title and no buttons yet",
                        [&] { return !screen->titleSprite() && !screen->buttonsActive(); }),
                  at(6.2, trace::kEffectStop("id=$steps by=stop")),
                  advanceTo(6.2 + 2 * kFrame),  // the title is built on the frame after the characters stop
                  check("the title and its buttons",
                        [&] { return screen->titleSprite() && screen->buttonsActive(); }),
                  at(6.2 + kFrame + 1.0, R"(effect start file="Marevelle.mp3" loop=false)"),
                  advanceTo(7.5),
              }),
              "");
    EXPECT_EQ(LanguageID, 13);
    // The nurse stands still once the title comes.
    ASSERT_NE(screen->nurse()->getCurrent(1), nullptr);
    EXPECT_EQ(screen->nurse()->getCurrent(1)->name(), "Walk_Idle_EB");
}

// The taps fall between 6.1 s and the title's arrival just after 6.2 s. Points that simply missed
// the buttons would pass the first half too, so the second half taps two of the same points with
// the menu up and expects both switches to turn.
TEST_F(MainScreenTest, NothingAnswersATapBeforeTheTitleExists) {
    Main_Screen* screen = startMainScreen();
    timeline_.advanceTo(6.1);
    for (const engine::Vec2 point : {kPlayPoint, kMusicPoint, kEffectsPoint, kTitlePoint}) {
        harness_.tap(point);
        // A frame after each tap lets its result show before the next one is sent.
        harness_.advanceFrames(1);
    }
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(effectsStarted("Other button.mp3") + effectsStarted("Marevelle.mp3"), 0u);
    EXPECT_EQ(traced("volume"), 0u);

    // The same taps once the menu is up reach the switches.
    timeline_.advanceTo(kMenuReady);
    harness_.tap(kMusicPoint);
    harness_.tap(kEffectsPoint);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(effectsStarted("Other button.mp3"), 2u);
    // The same object still runs, so neither tap rebuilt or left the screen.
    EXPECT_EQ(mainScreen(), screen);
}

// The first tap switches off event dispatch for the whole app, so the second one starts no further
// sound. Input stays off through the wait and the fade, and comes back only once the story runs.
TEST_F(MainScreenTest, TheFirstPlayTapLocksInputSoASecondNeverArrivesAndTheStoryFollows) {
    startMainScreen();
    timeline_.advanceTo(kMenuReady);
    harness_.tap(kPlayPoint);
    EXPECT_FALSE(inputOn());
    harness_.advanceFrames(10);
    harness_.tap(kPlayPoint);
    EXPECT_EQ(effectsStarted("dress up sparkle.mp3"), 1u);
    EXPECT_NE(harness_.findFirst<engine::ParticleSystem>(), nullptr);

    // Read ten frames after the first tap, so the times below carry that offset. The fade has to
    // be running just over 1.0 s from here and be over by 1.6 s, which leaves room for its 0.5 s.
    const double tapped = timeline_.now();
    timeline_.advanceTo(tapped + 1.0 + kFrame);
    // A transition is itself the running scene while it lasts; the cast gives null if the story
    // came directly or the main screen is still there.
    auto* fade = dynamic_cast<TransitionRoundFade*>(scenes().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_FALSE(inputOn());
    timeline_.advanceTo(tapped + 1.6);
    EXPECT_NE(harness_.findFirst<Phase1_TelephoneView>(), nullptr);
    EXPECT_EQ(mainScreen(), nullptr);
    EXPECT_TRUE(inputOn());  // the fade's end gives input back to the story
}

// The lock is bracketed, not measured: a tap 2.6 s after the accepted one is ignored and one at
// 2.7 s is answered. The ignored tap must not restart the lock either, or the last tap, 0.1 s
// later, would go unanswered.
TEST_F(MainScreenTest, TheSpokenTitleIsLockedFor268Seconds) {
    startMainScreen();
    timeline_.advanceTo(kMenuReady);
    const size_t before = effectsStarted("Marevelle.mp3");  // the title's own announcement
    harness_.tap(kTitlePoint);
    EXPECT_EQ(effectsStarted("Marevelle.mp3"), before + 1);
    timeline_.advanceTo(kMenuReady + 2.6);
    harness_.tap(kTitlePoint);
    EXPECT_EQ(effectsStarted("Marevelle.mp3"), before + 1);
    timeline_.advanceTo(kMenuReady + 2.7);
    harness_.tap(kTitlePoint);
    EXPECT_EQ(effectsStarted("Marevelle.mp3"), before + 2);
}

// The switches live in the globals music and effects, which outlast the screen object. A new
// screen therefore has to take its pictures and volumes from them instead of starting with
// everything on.
TEST_F(MainScreenTest, SwitchesTurnedOffSurviveAReturnToTheMainScreen) {
    startMainScreen();
    timeline_.advanceTo(kMenuReady);
    harness_.tap(kMusicPoint);
    harness_.tap(kEffectsPoint);
    ASSERT_EQ(music, 0);
    ASSERT_EQ(effects, 0);
    EXPECT_TRUE(shows(mainScreen()->musicButton(), "Main_sound-off.png"));
    EXPECT_TRUE(shows(mainScreen()->effectsButton(), "Main_micof.png"));
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);

    // Back to the main screen as the story scenes come back: a round fade of 1 s.
    harness_.trace().clear();
    scenes().replaceScene(TransitionRoundFade::create(1.0f, Main_Screen::createScene()));
    // Runs past the 1 s fade, so that the old screen is gone and mainScreen() can only find the
    // new one.
    harness_.advance(1.1);
    // The timeline now reads 1.0, so advancing to 9.0 runs 8 more seconds. Without the new origin
    // it would still count from the first screen's start.
    timeline_.setOrigin(harness_.time() - 1.0);  // the new screen's clock started with the fade
    timeline_.advanceTo(kMenuReady);
    Main_Screen* back = mainScreen();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(shows(back->musicButton(), "Main_sound-off.png"));
    EXPECT_TRUE(shows(back->effectsButton(), "Main_micof.png"));
    // The trace was cleared before the return, so the volume changes from the two taps are not
    // counted. The single line for each volume comes from the new screen.
    EXPECT_EQ(traced(trace::kVolumeMusic("level=0")), 1u);
    EXPECT_EQ(traced(trace::kVolumeEffects("level=0")), 1u);

    // And on again: the pictures and volumes follow.
    harness_.tap(kMusicPoint);
    harness_.tap(kEffectsPoint);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_TRUE(shows(back->musicButton(), "Main_sound_on.png"));
    EXPECT_TRUE(shows(back->effectsButton(), "Main_micon.png"));
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
}

// Two keys are released at different moments: Menu during the intro, which only silences effects,
// and back with the menu up, which also reaches the shell call. Neither leaves the main screen.
TEST_F(MainScreenTest, AnyKeyStopsTheEffectsAndOnlyTheBackKeyCallsTheShell) {
    Main_Screen* screen = startMainScreen();
    timeline_.advanceTo(3.0);  // the footsteps loop
    // At 3.0 s the siren has been stopped since 2.5 and the title does not speak before about 7.2,
    // which leaves the footsteps as the one active effect.
    ASSERT_EQ(audio().activeEffectCount(), 1u);
    harness_.releaseKey(engine::KeyCode::Menu);
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    // The reason stopAll tells the key's stop from the timeline's own stop of the footsteps at 6.2
    // s, which is traced as by=stop.
    EXPECT_EQ(traced(trace::kEffectStop("by=stopAll")), 1u);
    EXPECT_EQ(logLines("Open Web View......"), 0u);

    timeline_.advanceTo(kMenuReady);
    harness_.tap(kTitlePoint);
    ASSERT_EQ(audio().activeEffectCount(), 1u);  // the spoken title
    harness_.backKey();
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    EXPECT_EQ(logLines("Open Web View......"), 1u);
    EXPECT_EQ(logLines("Back Key Click"), 1u);
    // A scene change asked for by the key would take effect within these frames and show as a
    // different or missing screen.
    harness_.advanceFrames(2);
    EXPECT_EQ(mainScreen(), screen);
}

TEST_F(MainScreenTest, TheLanguageButtonLiesOutsideTheWindow) {
    Main_Screen* screen = startMainScreen();
    timeline_.advanceTo(kMenuReady);
    const engine::Rect box = screen->languageButton()->getBoundingBox();
    // Even the smallest y of the box lies beyond the 768 high window, so no part of the button can
    // be tapped. The popup tests call Open_Language_Popup() directly.
    EXPECT_GT(box.getMinY(), 768.0f);
}

}  // namespace
}  // namespace menus_test
