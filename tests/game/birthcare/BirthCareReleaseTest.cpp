// Letting go of a tool short of its target: each tool glides or jumps back to its place and can be
// taken again, the hints point back at the tool, the step stays; a carried baby returns to its
// mother's arms (278, 200) at z 2 in the holding pose and cries again.
#include <functional>
#include <string>

#include "BirthCareFixture.h"
#include "SettingPanel.h"
#include "engine/render/Menu.h"

namespace birthcare_test {
namespace {

struct Release {
    const char* name;
    int doneBefore;  // tasks done before the drag: every one below this index
    engine::Node* (*tool)(Brith_care&);
    Vec2 home;            // where the tool is once back
    const char* hint;     // the hint seen again once it is back
    bool locks;           // the release locks the input for 0.5 s
    Vec2 letGo{900, 60};  // where the finger lifts: no path there crosses a target
};

const Release kReleases[] = {
    {"scissors",
     0,
     [](Brith_care& s) -> engine::Node* { return named(s, "scissors_panel"); },
     {639, 707},
     "hint_scissors",
     true},
    {"duster",
     1,
     [](Brith_care& s) -> engine::Node* { return s.duster_panel; },
     {367, 91},
     "hint_duster",
     true},
    {"syringe panel",
     2,
     [](Brith_care& s) -> engine::Node* { return s.syringe_panel; },
     {245, 69},
     "hint_syringe",
     true},
    {"sample syringe",
     3,
     [](Brith_care& s) -> engine::Node* { return s.sample_syringe; },
     {339, 316},
     "hint_to_machine",
     false},
    {"stethoscope",
     4,
     [](Brith_care& s) -> engine::Node* { return named(s, "stethoscope_panel"); },
     {108, 73},
     "hint_stethoscope",
     true},
    {"injection syringe",
     6,
     [](Brith_care& s) -> engine::Node* { return s.injection_syringe; },
     {575, 472},
     "hint_to_baby",
     false},
    {"baby to the scale",
     7,
     [](Brith_care& s) -> engine::Node* { return s.baby_skel; },
     {278, 200},
     "hint_baby",
     false},
    {"towel",
     8,
     [](Brith_care& s) -> engine::Node* { return named(s, "towel"); },
     {584, 104},
     "hint_towel",
     true},
    {"baby to the bed",
     11,
     [](Brith_care& s) -> engine::Node* { return s.baby_skel; },
     {278, 200},
     "hint_baby",
     false,
     {150, 600}},
};

constexpr Vec2 kNowhere{520, 420};           // on the bed cover, far from the early targets
constexpr Vec2 kAwayFromTheScale{150, 600};  // the carried baby's box stays clear of the scale

TEST_F(BirthCareTest, AToolLetGoShortOfItsTargetGoesBackToItsPlace) {
    for (const Release& release : kReleases) {
        SCOPED_TRACE(release.name);
        Brith_care& s = *play_.start();
        play_.advanceTo(3.5);
        if (release.doneBefore > 0) play_.doTasksUpTo(static_cast<Task>(release.doneBefore - 1));
        play_.waitForInput();
        play_.advance(4.0);  // every hint of the task before has come up
        const int stepBefore = s.step;
        engine::Node* tool = release.tool(s);
        const size_t before = mark();
        play_.dragLine(Play::middle(tool), release.letGo, 6);
        EXPECT_EQ(s.tool, Brith_care::kNoTool);
        EXPECT_EQ(s.step, stepBefore);
        EXPECT_TRUE(setting_brith_care->menu()->isVisible());
        EXPECT_EQ(play_.inputOn(), !release.locks);
        play_.advance(0.6);
        EXPECT_TRUE(play_.inputOn());
        EXPECT_EQ(tool->getPosition(), release.home);
        EXPECT_TRUE(visibleHints().contains(release.hint));
        if (tool != s.baby_skel) {
            // The syringe panel keeps its in-hand marker: only its being shown lets it be taken.
            EXPECT_EQ(tool->getOpacity(), tool == s.syringe_panel || tool == s.sample_syringe ? 254 : 255);
            continue;
        }
        // The baby: back in its mother's arms, below the arms again, crying.
        EXPECT_EQ(s.baby_skel->getLocalZOrder(), 2);
        EXPECT_TRUE(holdingPose());
        if (s.step == 5) {
            EXPECT_FALSE(play_.node<HintAnimation>("hint_scale")->isVisible());
        }
        if (s.step == 9) {
            EXPECT_EQ(babyClip(), "Cry_Cloth");
            const std::optional<SoundStart> cry = started("Baby Cry.mp3", before);
            ASSERT_TRUE(cry.has_value());
            EXPECT_TRUE(cry->loop);
            EXPECT_EQ(cry->id, s.cry_id);
        }
    }
}

// A press on a panel that ends without a move leaves the tool in hand: the next drag carries it,
// wherever it starts.
TEST_F(BirthCareTest, ATapOnThePanelLeavesTheToolInHandForTheNextDrag) {
    Brith_care& s = *play_.start();
    play_.advanceTo(3.5);
    play_.harness.tap(Play::middle(play_.node("scissors_panel")));
    EXPECT_EQ(s.tool, Brith_care::kScissors);
    EXPECT_EQ(play_.node("scissors_panel")->getOpacity(), 255);
    play_.dragLine({900, 600}, kCutFinger, 6);
    EXPECT_EQ(play_.node("scissors_panel")->getOpacity(), 253);
    EXPECT_EQ(s.duster_panel->getOpacity(), 255);
}

// The order of the pick-up tests decides: a touch on the stethoscope panel before its step does
// nothing, even where another tool's box lies under the finger.
TEST_F(BirthCareTest, ATouchOnAToolBeforeItsStepDoesNothing) {
    Brith_care& s = *play_.start();
    play_.advanceTo(3.5);
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             play_.node("stethoscope_panel"), s.syringe_panel, play_.node("towel"),
             play_.node("bottle_syringe"), s.injection_syringe}) {
        play_.dragLine(Play::middle(node), kNowhere, 3);
        EXPECT_EQ(s.tool, Brith_care::kNoTool);
    }
    play_.harness.tap(Play::middle(s.baby_skel));
    EXPECT_EQ(s.tool, Brith_care::kNoTool);
    EXPECT_EQ(s.step, 0);
    EXPECT_FALSE(started("Tap Button.mp3").has_value());
}

// The first move of a carry to the scale shows its hint; a second carry after a release shows it again.
TEST_F(BirthCareTest, EveryCarryToTheScaleShowsItsHintAgain) {
    Brith_care& s = *play_.start();
    play_.advanceTo(3.5);
    play_.doTasksUpTo(Task::Injection);
    play_.waitForInput();
    for (int carry = 0; carry < 2; ++carry) {
        SCOPED_TRACE(carry);
        play_.dragLine(Play::middle(s.baby_skel), kAwayFromTheScale, 4, false);
        EXPECT_TRUE(play_.node<HintAnimation>("hint_scale")->isVisible());
        EXPECT_EQ(s.baby_skel->getLocalZOrder(), 10);
        EXPECT_FALSE(holdingPose());
        play_.harness.touchUp(kAwayFromTheScale);
        EXPECT_FALSE(play_.node<HintAnimation>("hint_scale")->isVisible());
    }
    EXPECT_EQ(s.step, 5);
}

}  // namespace
}  // namespace birthcare_test
