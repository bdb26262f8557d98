// The telephone scene: its timeline without a tap, the tap rule (only once the bubble grows, only
// once, through the layer's squeeze), the call and the fade to the hospital, the back key's rules, and
// the pain that goes on for ever without a tap.
#include "HintAnimation.h"
#include "StoryFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Transition.h"

namespace story_test {
namespace {

using TelephoneViewTest = StoryTest;

TEST_F(TelephoneViewTest, WithoutATapThePainComesAndTheBubbleGrows) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Sttng_P1, harness_.findFirst<SettingPanel>());
    EXPECT_STREQ(clipOn(view->mother()), "Idle_EB");
    run({
        tracedAt(0.5, "effect start", "SHE IS FEELING RESTLESS LET'S HELP HER.mp3\" loop=0"),
        noneUntil(3.5 - 2 * kFrame, "effect start", "Female_Pain.mp3"),
        tracedAt(3.5, "effect start", "Female_Pain.mp3\" loop=1"),
        checkAt(3.6, "the pain clip loops", [&] { return std::string(clipOn(view->mother())) == "pain"; }),
        checkAt(kBubbleGrows - kFrame, "the bubble is still collapsed",
                [&] { return view->bubble()->getScaleX() == 0 && !view->hint()->isVisible(); }),
        checkAt(kBubbleGrows + 2 * kFrame, "the bubble grows and the ring shows",
                [&] { return view->bubble()->getScaleX() > 0 && view->hint()->isVisible(); }),
        tracedAt(kBubbleGrows + 0.2, "effect start", "thinking pop up.mp3\" loop=0"),
        checkAt(kBubbleGrows + 0.7 + kFrame, "the pop is over, the pain goes on",
                [&] { return audio().activeEffectCount() == 1; }),
        checkAt(6.0, "the bubble has grown",
                [&] { return view->bubble()->getScaleX() == 1 && view->bubble()->getScaleY() == 1; }),
    });
    EXPECT_EQ(audio().activeEffectCount(), 1u);  // the pain
}

TEST_F(TelephoneViewTest, TheTelephoneAnswersOnceTheBubbleGrowsAndOnlyOnce) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    const double tap = kBubbleGrows + 0.1;
    run({
        tapAt(kBubbleGrows - 2 * kFrame, kTelephonePoint),  // the bubble is still at scale 0
        noneUntil(kBubbleGrows, "effect start", "Tap Button.mp3"),
        tapAt(tap, kTelephonePoint),
        tracedAt(tap, "effect start", "Tap Button.mp3"),
        checkAt(tap, "the telephone closes and the ring goes",
                [&] { return view->telephone()->getScaleX() == 0 && !view->hint()->isVisible(); }),
        tapAt(tap + 2 * kFrame, kTelephonePoint),  // its centre: still no second call
        tracedAt(tap + 0.1, "effect start", "Female_Phone.mp3\" loop=0"),
        checkAt(tap + 0.1 + kFrame, "the pain has stopped",
                [&] { return !audio().isEffectActive(effectId("Female_Pain.mp3")); }),
        checkAt(tap + 0.2, "she calls", [&] { return std::string(clipOn(view->mother())) == "Phone"; }),
        noneUntil(tap + 0.1 + 3.0 - 2 * kFrame, "transition started"),
        tracedAt(tap + 0.1 + 3.0, "transition started", "ivra_hospital_outer"),
        checkAt(tap + 3.2, "an engine fade of 1 s",
                [&] {
                    auto* fade = dynamic_cast<engine::TransitionFade*>(scenes().getRunningScene());
                    return fade && fade->getDuration() == 1.0f;
                }),
        tracedAt(tap + 0.1 + 4.0, "scene replaced", "ivra_hospital_outer"),
    });
    EXPECT_EQ(effectsStarted("Tap Button.mp3"), 1u);
    EXPECT_EQ(effectsStarted("Female_Phone.mp3"), 1u);
    EXPECT_EQ(traced("effect stop", stopOf("Female_Pain.mp3", "stop")), 1u);
    EXPECT_EQ(Sttng_P1, nullptr);  // the panel went with its scene
    EXPECT_NE(setting_hospital_view, nullptr);
}

TEST_F(TelephoneViewTest, TheHitAreaIsTheTelephoneSeenThroughTheLayersSqueeze) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    advanceTo(kBubbleGrows + 0.3);
    const engine::Rect box = view->telephone()->getBoundingBox();  // in the layer's space
    ASSERT_LT(box.getMinX(), 502.0f);
    // Just inside the box's left edge in the layer's own space, but left of it on screen.
    harness_.tap({box.getMinX() + 1, box.getMidY()});
    EXPECT_EQ(effectsStarted("Tap Button.mp3"), 0u);
    harness_.tap(view->convertToWorldSpace({box.getMinX() + 1, box.getMidY()}));
    EXPECT_EQ(effectsStarted("Tap Button.mp3"), 1u);
}

TEST_F(TelephoneViewTest, TheBackKeyWaitsASecondAndIsIgnoredWhileAShareIsOpen) {
    reachTelephoneScene();
    run({
        backAt(0.9),
        checkAt(0.9, "no listener yet", [&] { return inputOn() && traced("transition started") == 0; }),
        doAt(1.2, "a share opens", [] { isShareOpen = true; }),
        backAt(1.2),
        checkAt(1.2, "ignored", [&] { return inputOn() && traced("transition started") == 0; }),
        doAt(1.3, "the share is over", [] { isShareOpen = false; }),
        backAt(1.3),
        tracedAt(1.3, "input off"),
        tracedAt(1.3, "effect stop", "by=stopAll"),
        tracedAt(1.3 + kFrame, "transition started", "Main_Screen"),
        checkAt(1.4, "a round fade of 1 s",
                [&] {
                    auto* fade = dynamic_cast<TransitionRoundFade*>(scenes().getRunningScene());
                    return fade && fade->getDuration() == 1.0f;
                }),
        tracedAt(2.3 + kFrame, "input on"),
    });
}

TEST_F(TelephoneViewTest, WithoutATapThePainGoesOnForEverAndNothingGrows) {
    Phase1_TelephoneView* view = reachTelephoneScene();
    advanceTo(10.0);
    auto countNodes = [](engine::Node* node, auto& self) -> size_t {
        size_t n = 1;
        for (engine::Node* child : node->getChildren()) n += self(child, self);
        return n;
    };
    const size_t nodes = countNodes(view, countNodes);
    const size_t actions = harness_.engine().actions().runningActionCount();
    const size_t lines = harness_.trace().lines().size();
    advanceTo(70.0);
    EXPECT_EQ(countNodes(view, countNodes), nodes);
    EXPECT_EQ(harness_.engine().actions().runningActionCount(), actions);
    EXPECT_EQ(harness_.trace().lines().size(), lines);  // the pain loops without a new start
    EXPECT_EQ(audio().activeEffectCount(), 1u);
    EXPECT_STREQ(clipOn(view->mother()), "pain");
    EXPECT_EQ(telephoneView(), view);
}

}  // namespace
}  // namespace story_test
