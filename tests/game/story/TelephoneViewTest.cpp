// The telephone scene: its timeline without a tap, the tap rule (only once the bubble grows, only
// once, through the layer's squeeze), the call and the fade to the hospital, the back key's rules, and
// the pain that goes on for ever without a tap.
#include "HintAnimation.h"
#include "StoryFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Transition.h"
#include "engine/log/TraceKinds.h"

namespace story_test {
namespace {

namespace trace = engine::trace;

using namespace engine::testing::steps;

using TelephoneViewTest = StoryTest;

// Pins the scene's own schedule. The pain starts at 3.5 s, and its 1.5 s clip puts the bubble at
// 5.0 s (kBubbleGrows). The checks sit a frame or two to either side of a change, so rounding to
// whole frames cannot flip them.
TEST_F(TelephoneViewTest, WithoutATapThePainComesAndTheBubbleGrows) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    ASSERT_NE(view, nullptr);
    // The global panel pointer must be the very panel that hangs in the scene tree, not one left
    // from an earlier scene.
    ASSERT_EQ(Sttng_P1, harness_.findFirst<SettingPanel>());
    EXPECT_STREQ(clipOn(view->mother()), "Idle_EB");
    // The run hands back text, and an empty string means that every step held. The pop starts at
    // 5.2 s and is over by 5.7 s, so one active effect just after that is the looping pain alone.
    EXPECT_EQ(
        timeline_.run({
            at(0.5, R"(effect start file="SHE IS FEELING RESTLESS LET'S HELP HER.mp3" loop=false)"),
            noneBefore(3.5 - 2 * kFrame, trace::kEffectStart("file=Female_Pain.mp3")),
            at(3.5, trace::kEffectStart("file=Female_Pain.mp3 loop=true")),
            at(3.6,
               check("the pain clip loops", [&] { return std::string(clipOn(view->mother())) == "pain"; })),
            at(kBubbleGrows - kFrame,
               check("the bubble is still collapsed",
                     [&] { return view->bubble()->getScaleX() == 0 && !view->hint()->isVisible(); })),
            at(kBubbleGrows + 2 * kFrame,
               check("the bubble grows and the ring shows",
                     [&] { return view->bubble()->getScaleX() > 0 && view->hint()->isVisible(); })),
            at(kBubbleGrows + 0.2, R"(effect start file="thinking pop up.mp3" loop=false)"),
            at(kBubbleGrows + 0.7 + kFrame,
               check("the pop is over, the pain goes on", [&] { return audio().activeEffectCount() == 1; })),
            at(6.0,
               check("the bubble has grown",
                     [&] { return view->bubble()->getScaleX() == 1 && view->bubble()->getScaleY() == 1; })),
        }),
        "");
    EXPECT_EQ(audio().activeEffectCount(), 1u);  // the pain
}

// With the accepted tap at 5.1 s, the call starts at 5.2 s, the fade at 8.2 s, and the hospital
// takes over at 9.2 s. One tap comes before this and one after it, and neither may start a call.
TEST_F(TelephoneViewTest, TheTelephoneAnswersOnceTheBubbleGrowsAndOnlyOnce) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    const double tapped = kBubbleGrows + 0.1;
    EXPECT_EQ(
        timeline_.run({
            at(kBubbleGrows - 2 * kFrame, tap(kTelephonePoint)),  // the bubble is still at scale 0
            noneBefore(kBubbleGrows, R"(effect start file="Tap Button.mp3")"),
            at(tapped, tap(kTelephonePoint)),
            at(tapped, R"(effect start file="Tap Button.mp3")"),
            at(tapped,
               check("the telephone closes and the ring goes",
                     [&] { return view->telephone()->getScaleX() == 0 && !view->hint()->isVisible(); })),
            at(tapped + 2 * kFrame, tap(kTelephonePoint)),  // its centre: still no second call
            at(tapped + 0.1, trace::kEffectStart("file=Female_Phone.mp3 loop=false")),
            at(tapped + 0.1 + kFrame,
               check("the pain has stopped",
                     [&] { return !audio().isEffectActive(effectId("Female_Pain.mp3")); })),
            at(tapped + 0.2,
               check("she calls", [&] { return std::string(clipOn(view->mother())) == "Phone"; })),
            noneBefore(tapped + 0.1 + 3.0 - 2 * kFrame, trace::kTransitionStarted()),
            at(tapped + 0.1 + 3.0, trace::kTransitionStarted("scene=ivra_hospital_outer")),
            at(tapped + 3.2, check("an engine fade of 1 s",
                                   [&] {
                                       // While a fade runs, the running scene is the transition
                                       // itself. This step is at 8.3 s, 0.1 s into the fade, and
                                       // the cast gives null if another kind of scene is running.
                                       auto* fade =
                                           dynamic_cast<engine::TransitionFade*>(scenes().getRunningScene());
                                       return fade && fade->getDuration() == 1.0f;
                                   })),
            at(tapped + 0.1 + 4.0, trace::kSceneReplaced("scene=ivra_hospital_outer")),
        }),
        "");
    // Three taps were made, so a count of one shows that both the early and the late tap were
    // refused.
    EXPECT_EQ(effectsStarted("Tap Button.mp3"), 1u);
    EXPECT_EQ(effectsStarted("Female_Phone.mp3"), 1u);
    // The pattern asks for the pain's own id and "by=stop", so the pain must have been ended
    // singly and not by a stopAll, which is how the back key silences the scene.
    EXPECT_EQ(traced(engine::TracePattern::of(trace::kEffectStop,
                                              {{"id", effectId("Female_Pain.mp3")}, {"by", "stop"}})),
              1u);
    EXPECT_EQ(Sttng_P1, nullptr);  // the panel went with its scene
    EXPECT_NE(setting_hospital_view, nullptr);
}

// The squeeze to 0.9 about the window centre moves points left of the centre to the right. A tap
// therefore has to be compared with the telephone as drawn, not with its box in the layer's
// numbers.
TEST_F(TelephoneViewTest, TheHitAreaIsTheTelephoneSeenThroughTheLayersSqueeze) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    // At 5.3 s the telephone already answers, so a tap without effect can only have missed by its
    // position.
    timeline_.advanceTo(kBubbleGrows + 0.3);
    const engine::Rect box = view->telephone()->getBoundingBox();  // in the layer's space
    // With the centre at x = 512, an edge at x is drawn at x + 0.1 * (512 - x). That shift is more
    // than the 1 point added below only while x is under 502. For an edge at 100 the drawn edge is
    // 141.2, so a tap at 101 misses.
    ASSERT_LT(box.getMinX(), 502.0f);
    // Just inside the box's left edge in the layer's own space, but left of it on screen.
    harness_.tap({box.getMinX() + 1, box.getMidY()});
    EXPECT_EQ(effectsStarted("Tap Button.mp3"), 0u);
    // The same layer point taken through the layer's transform lands on the drawn telephone. It
    // also shows that the miss did not use up the single answer.
    harness_.tap(view->convertToWorldSpace({box.getMinX() + 1, box.getMidY()}));
    EXPECT_EQ(effectsStarted("Tap Button.mp3"), 1u);
}

// The key is pressed three times: before the listener exists, during a share, and after it. Only
// the last press may leave the scene.
TEST_F(TelephoneViewTest, TheBackKeyWaitsASecondAndIsIgnoredWhileAShareIsOpen) {
    reachTelephoneScene();
    // An accepted key turns input off at once, but its transition starts a frame later. The
    // "ignored" checks therefore look at inputOn() too, as the transition count alone would still
    // be 0 at that moment.
    EXPECT_EQ(
        timeline_.run({
            at(0.9, backKey()),
            at(0.9, check("no listener yet",
                          [&] { return inputOn() && traced(trace::kTransitionStarted()) == 0; })),
            at(1.2, act("a share opens", [] { isShareOpen = true; })),
            at(1.2, backKey()),
            at(1.2, check("ignored", [&] { return inputOn() && traced(trace::kTransitionStarted()) == 0; })),
            at(1.3, act("the share is over", [] { isShareOpen = false; })),
            at(1.3, backKey()),
            at(1.3, trace::kInputOff()),
            at(1.3, trace::kEffectStop("by=stopAll")),
            at(1.3 + kFrame, trace::kTransitionStarted("scene=Main_Screen")),
            at(1.4, check("a round fade of 1 s",
                          [&] {
                              auto* fade = dynamic_cast<TransitionRoundFade*>(scenes().getRunningScene());
                              return fade && fade->getDuration() == 1.0f;
                          })),
            at(2.3 + kFrame, trace::kInputOn()),
        }),
        "");
}

// By 10 s the scene has settled into its loops. Counts taken then must be unchanged 60 s later, so
// a node, action or trace line added on each turn of a loop would show up.
TEST_F(TelephoneViewTest, WithoutATapThePainGoesOnForEverAndNothingGrows) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    timeline_.advanceTo(10.0);
    // A lambda cannot call itself by name, so it is passed to itself. The return type has to be
    // written out because the recursive call comes before the return statement. The starting node
    // counts too: a leaf gives 1.
    auto countNodes = [](engine::Node* node, auto& self) -> size_t {
        size_t n = 1;
        for (engine::Node* child : node->getChildren()) n += self(child, self);
        return n;
    };
    const size_t nodes = countNodes(view, countNodes);
    const size_t actions = harness_.engine().actions().runningActionCount();
    const size_t lines = harness_.trace().lines().size();
    timeline_.advanceTo(70.0);
    EXPECT_EQ(countNodes(view, countNodes), nodes);
    EXPECT_EQ(harness_.engine().actions().runningActionCount(), actions);
    EXPECT_EQ(harness_.trace().lines().size(), lines);  // the pain loops without a new start
    EXPECT_EQ(audio().activeEffectCount(), 1u);
    EXPECT_STREQ(clipOn(view->mother()), "pain");
    // The same pointer as at the start shows that the scene was not replaced in the meantime.
    EXPECT_EQ(telephoneView(), view);
}

}  // namespace
}  // namespace story_test
