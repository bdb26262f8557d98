// The delivery room's timeline as step tables over the trace: the waiting with the timer and the
// clock, the birth at 15 s with the boy or girl voice (a seed decides it), the curtains, the Enter
// button that cannot be hit before the birth, the tap that silences everything and fades into the
// birth care scene, the born state that lasts for ever, and the back key's locks.
#include <cmath>
#include <memory>
#include <string>

#include "Brith_care.h"
#include "DeliveryRoomFixture.h"
#include "Main_Screen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/harness/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Sprite.h"

namespace delivery_room_test {
namespace {

namespace trace = engine::trace;

using namespace engine::testing::steps;
using engine::testing::Step;
using engine::testing::Steps;
using engine::testing::Timeline;

constexpr double kFrame = engine::testing::Harness::kFrame;
const engine::Vec2 kEnterPoint{828, 450};
constexpr const char* kBoy = "CONGRATULATIONS IT'S A BOY .mp3";
constexpr const char* kGirl = "CONGRATULATIONS IT'S A GIRL .mp3";

std::string started(const std::string& file, const char* id = "*") {
    return std::string(trace::kEffectStart) + " id=" + id + " file=\"" + file + "\"";
}

class DeliveryRoomTimelineTest : public DeliveryRoomTest {
protected:
    explicit DeliveryRoomTimelineTest(uint64_t seed = 1) : DeliveryRoomTest(seed) {}

    // Runs the room; its scene time 0 is the frame it takes over.
    void SetUp() override {
        harness_.runScene(Phase3_OperationRoomView::createScene());
        timeline_ = std::make_unique<Timeline>(harness_);
        harness_.advanceFrames(1);
        room_ = room();
        ASSERT_NE(room_, nullptr);
    }

    std::string run(const Steps& rows) { return timeline_->run(rows); }
    Step checkSilent(const std::string& what) {
        return check(what, [this] { return harness_.engine().audio().activeEffectCount() == 0; });
    }

    Phase3_OperationRoomView* room_ = nullptr;
    std::unique_ptr<Timeline> timeline_;
};

// Up to the born state, with the curtains open and the button at full size.
Steps reachTheBirth(Phase3_OperationRoomView* room) {
    return {
        at(0.5, started("Timer.mp3", "$timer") + " loop=true"),
        at(0.5, started("LET'S HELP MOM TO GIVE BIRTH TO BEAUTIFUL BABY .mp3") + " loop=false"),
        noneBefore(15.0 - kFrame, trace::kEffectStart("file=\"Baby Cry.mp3\"")),
        at(15.0, trace::kEffectStart("file=$voice loop=false")),
        at(15.0, trace::kEffectStop("id=$timer by=stop")),
        at(15.0, started("Baby Cry.mp3", "$cry") + " loop=true"),
        at(15.5, started("Curtain up.mp3", "$curtain") + " loop=false"),
        at(15.7, trace::kEffectStop("id=$curtain by=stop")),
        advanceTo(17.0 + kFrame),
        check("the curtains are open, the clock gone, the button up",
              [room] {
                  return room->openCurtain()->getOpacity() == 255 &&
                         room->closedCurtain()->getOpacity() == 0 && !room->clock()->isVisible() &&
                         room->enterButton()->getScaleX() > 0;
              }),
    };
}

TEST_F(DeliveryRoomTimelineTest, TheRoomWaitsWithTheClockThenTheBabyIsBornAndTheCurtainsOpen) {
    Phase3_OperationRoomView* room = room_;
    EXPECT_EQ(run({
                  check("curtains closed, clock at rest, button collapsed",
                        [room] {
                            return room->closedCurtain()->getOpacity() == 255 &&
                                   room->openCurtain()->getOpacity() == 0 && room->clock()->isVisible() &&
                                   room->shortHand()->getRotation() == 270.07f &&
                                   room->longHand()->getRotation() == 0 &&
                                   room->enterButton()->getScaleX() == 0;
                        }),
                  advanceTo(8.0),
                  check("the hands turn", [room] { return room->longHand()->getRotation() > 100; }),
                  advanceTo(15.5 + kFrame),
                  check("the short hand ends at 290.88 degrees, the long one a full turn on",
                        [room] {
                            return std::abs(room->shortHand()->getRotation() - 290.88f) < 1e-3f &&
                                   std::abs(room->longHand()->getRotation() - 360.0f) < 1e-3f &&
                                   room->shortHand()->getNumberOfRunningActions() == 0;
                        }),
                  check("the open curtain waits for its sound",
                        [room] { return room->openCurtain()->getOpacity() == 0; }),
                  include("reach the birth", reachTheBirth(room)),
                  check("the cry goes on",
                        [this] { return harness_.engine().audio().isEffectActive(room_->crySoundId()); }),
              }),
              "");
}

TEST_F(DeliveryRoomTimelineTest, WithoutATapTheRoomStaysBornForEver) {
    Phase3_OperationRoomView* room = room_;
    size_t nodes = 0;
    size_t buttonActions = 0;
    EXPECT_EQ(run({
                  include("reach the birth", reachTheBirth(room)),
                  act("count",
                      [&] {
                          nodes = room->getChildrenCount();
                          buttonActions = room->enterButton()->getNumberOfRunningActions();
                      }),
                  noneBefore(300.0, trace::kEffectStart()),
                  none("transition"),
                  check("the cry loops and the button pulses, and nothing has grown",
                        [&] {
                            return harness_.engine().audio().isEffectActive(room->crySoundId()) &&
                                   room->enterButton()->getNumberOfRunningActions() == buttonActions &&
                                   room->getChildrenCount() == nodes && buttonActions == 1;
                        }),
              }),
              "");
}

TEST_F(DeliveryRoomTimelineTest, TheButtonCannotBeHitBeforeTheBirthNotEvenAtItsCentre) {
    EXPECT_EQ(run({
                  advanceTo(10.0),
                  tap(kEnterPoint),
                  tap({829, 451}),
                  none(trace::kEffectStart("file=\"Tap Button.mp3\"")),
                  none(trace::kInputOff()),
                  advanceTo(14.9),
                  tap(kEnterPoint),
                  none(trace::kInputOff()),
                  // Growing from the birth on, the button is hit before the curtains open.
                  advanceTo(15.1),
                  tap(kEnterPoint),
                  expect(trace::kInputOff()),
              }),
              "");
}

TEST_F(DeliveryRoomTimelineTest, TheTapSilencesEverySoundPlaysOnlyItsOwnAndFadesIntoBirthCare) {
    EXPECT_EQ(run({
                  advanceTo(15.2),  // the announcement and the cry both play
                  tap(kEnterPoint),
                  expect(trace::kEffectStop("by=stopAll")),
                  expect(trace::kEffectStop("by=stopAll")),
                  expect(started("Tap Button.mp3", "$tap") + " loop=false"),
                  expect(trace::kInputOff()),
                  check("only the tap sounds",
                        [this] { return harness_.engine().audio().activeEffectCount() == 1; }),
                  noneBefore(15.2 + 0.3 - kFrame, "transition"),
                  at(15.5, trace::kTransitionStarted("scene=Brith_care type=TransitionRoundFade seconds=0.8"),
                     2 * kFrame),
                  // Nothing of the delivery room sounds again, not even the curtain's sound action that was
                  // under way; the birth-care scene's first cry comes 0.3 s into the fade, when that scene
                  // has entered.
                  noneBefore(15.8 - kFrame, trace::kEffectStart()),
                  waitFor(trace::kTransitionFinished(), 1.0),
                  // The birth-care scene's own start lock has given input back already, during the fade.
                  check("input is on", [this] { return harness_.engine().events().isEnabled(); }),
                  waitFor(trace::kSceneReplaced("scene=Brith_care"), 2 * kFrame),
                  check("the birth care scene runs",
                        [this] { return harness_.findFirst<Brith_care>() != nullptr; }),
              }),
              "");
}

TEST_F(DeliveryRoomTimelineTest, TheBackKeyGoesHomeOnlyOutsideItsLocks) {
    EXPECT_EQ(
        run({
            advanceTo(0.9),
            backKey(),
            advanceTo(2.9),
            backKey(),  // the keys listen from 1 s, but the background still runs its delay
            act("a share opens", [] { isShareOpen = true; }),
            advanceTo(3.2),
            backKey(),
            none("transition"),
            none(trace::kInputOff()),
            act("the share closes", [] { isShareOpen = false; }),
            backKey(),
            expect(trace::kInputOff()),
            waitFor(trace::kTransitionStarted("scene=Main_Screen type=TransitionRoundFade seconds=1"),
                    2 * kFrame),
            waitFor(trace::kTransitionFinished(), 1.1),
            waitFor(trace::kSceneReplaced("scene=Main_Screen"), 2 * kFrame),
            check("the main screen runs", [this] { return harness_.findFirst<Main_Screen>() != nullptr; }),
        }),
        "");
}

TEST_F(DeliveryRoomTimelineTest, TheBackKeyIsLockedAgainForThreeSecondsAfterTheTap) {
    EXPECT_EQ(run({
                  advanceTo(15.2),
                  tap(kEnterPoint),
                  // Even with input back on, the background's delay keeps the key locked.
                  act("input on again", [this] { harness_.engine().events().setEnabled(true); }),
                  backKey(),
                  none("transition"),
                  check("the lock is the background's action",
                        [this] { return room_->background()->getNumberOfRunningActions() == 1; }),
              }),
              "");
}

// The announcement: the seed decides, both branches come, and nothing else depends on it.
class DeliveryRoomVoiceTest : public DeliveryRoomTimelineTest,
                              public ::testing::WithParamInterface<uint64_t> {
protected:
    DeliveryRoomVoiceTest() : DeliveryRoomTimelineTest(GetParam()) {}
};

TEST_P(DeliveryRoomVoiceTest, TheSeedDecidesBoyOrGirl) {
    // The first number the room draws is the announcement's.
    const bool boy = engine::Random(GetParam()).next() % 2 == 0;
    EXPECT_EQ(run({
                  at(15.0, started(boy ? kBoy : kGirl) + " loop=false"),
                  none(started(boy ? kGirl : kBoy)),
                  advanceTo(40.0),
                  none(started(boy ? kGirl : kBoy)),
              }),
              "");
}

// Seeds chosen so that both voices come (the test checks it below).
INSTANTIATE_TEST_SUITE_P(Seeds, DeliveryRoomVoiceTest, ::testing::Values(1, 2, 3, 4));

TEST(DeliveryRoomVoiceSeeds, TheSeedsCoverBothVoices) {
    int boys = 0;
    for (uint64_t seed : {1, 2, 3, 4}) boys += engine::Random(seed).next() % 2 == 0;
    EXPECT_GT(boys, 0);
    EXPECT_LT(boys, 4);
}

}  // namespace
}  // namespace delivery_room_test
