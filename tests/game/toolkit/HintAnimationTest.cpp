// The hint overlay on the frame clock: what the player sees of each sprite, and when.
#include <gtest/gtest.h>

#include <algorithm>

#include "HintAnimation.h"
#include "ToolkitFixture.h"
#include "engine/render/Sprite.h"

namespace {

using toolkit_test::ToolkitTest;

// Puts one hint overlay on the layer, moves simulated time forward and reads the overlay's public
// sprites to see what a player would see. A typical test starts a hint, steps the clock to just
// before and just after a moment of change, and checks position, opacity, scale and running
// actions. Times come either as absolute points on timeline_ or as steps through harness_. Unused
// sprites are not removed but parked at coordinates of 10000 or more, so a far position counts as
// hidden here.
class HintAnimationTest : public ToolkitTest {
protected:
    // hint_ is a plain pointer that the fixture never releases; it relies on the layer to keep its
    // child.
    HintAnimationTest() : hint_(HintAnimation::create()) { layer_->addChild(hint_); }
    // Both conditions are needed: the hand vanishes between slides through its visible flag, while
    // a waiting ring is unseen only because its opacity is 0.
    static bool seen(const engine::Sprite* sprite) { return sprite->isVisible() && sprite->getOpacity() > 0; }
    HintAnimation* hint_;
};

TEST_F(HintAnimationTest, CreatesItsFourSpritesParked) {
    EXPECT_EQ(hint_->getChildrenCount(), 4u);
    EXPECT_EQ(hint_->hand->getPosition(), engine::Vec2(1000000, 1000000));
    EXPECT_EQ(hint_->hand->getOpacity(), 0);
    EXPECT_EQ(hint_->ring->getOpacity(), 0);
    EXPECT_EQ(hint_->tapHand->getTexture(), hint_->hand->getTexture());
    EXPECT_EQ(hint_->tapHand->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_FALSE(hint_->tapHand->isVisible());
    EXPECT_EQ(hint_->arrow->getPosition(), engine::Vec2(10000, 10000));
    EXPECT_EQ(hint_->arrow->getLocalZOrder(), 20);
}

// The path runs from x 491 to 501 and the hand is drawn 50 to the right, so its x must stay
// between 541 and 551. The repeat count -1 means without end.
TEST_F(HintAnimationTest, OneWayHandSlidesFiftyPointsRightOfThePathForever) {
    hint_->OneWayHintAnimation(0.7f, 491, 680, 501, 680, -1, 1);
    timeline_.advanceTo(0.65);
    EXPECT_FALSE(seen(hint_->hand)) << "nothing during the delay";
    EXPECT_EQ(hint_->hand->getPosition(), engine::Vec2(541, 680));
    timeline_.advanceTo(0.75);
    EXPECT_TRUE(seen(hint_->hand));
    EXPECT_NEAR(hint_->hand->getPositionX(), 541, 0.6);
    timeline_.advanceTo(1.2);
    // At 1.2 s the slide has run 0.5 s of its 1 s, so x is 541 + 10 * 0.5 = 546.
    EXPECT_NEAR(hint_->hand->getPositionX(), 546, 0.6) << "half way";
    // Each cycle: slide 1 s, vanish, back to the start 0.2 s later.
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Cycles start at 0.7, 1.9 and 3.1 s. The check at +1.05 falls into the 0.2 s gap, the one
        // at +1.25 is 0.05 s into the next slide.
        const double t0 = 0.7 + cycle * 1.2;
        timeline_.advanceTo(t0 + 1.05);
        EXPECT_FALSE(hint_->hand->isVisible()) << cycle;
        // The hand must already be back at the start while it is hidden, so that the jump is never
        // seen.
        EXPECT_EQ(hint_->hand->getPosition(), engine::Vec2(541, 680));
        timeline_.advanceTo(t0 + 1.25);
        EXPECT_TRUE(seen(hint_->hand)) << cycle;
    }
    timeline_.advanceTo(180);
    EXPECT_EQ(hint_->hand->getNumberOfRunningActions(), 1u) << "still running after three minutes";
    EXPECT_EQ(hint_->hand->getPositionY(), 680);
    EXPECT_GE(hint_->hand->getPositionX(), 541);
    EXPECT_LE(hint_->hand->getPositionX(), 551);
}

TEST_F(HintAnimationTest, OneWayHandParksAfterItsRepeatsAndANewCallResetsTheTilt) {
    // A tilt set beforehand shows that the call itself resets it; the rotation is read before the
    // clock moves.
    hint_->hand->setRotation(35);
    hint_->OneWayHintAnimation(0, 100, 100, 200, 100, 2, 1);
    EXPECT_EQ(hint_->hand->getRotation(), 0);
    // Two rounds of 1.2 s end at 2.4 s, so at 2.5 s the hand is parked and idle.
    timeline_.advanceTo(2.5);
    EXPECT_EQ(hint_->hand->getPosition(), engine::Vec2(10000, 10000));
    EXPECT_EQ(hint_->hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintAnimationTest, RingsPulseUnseenDuringTheirDelayThenBetweenTheirScales) {
    struct Case {
        const char* what;
        // A pointer to the member function lets both ring sizes go through the same checks.
        void (HintAnimation::*start)(engine::Vec2, float);
        float low, high;
    };
    for (const Case& c : {Case{"ring", &HintAnimation::RoundHint, 0.3f, 0.8f},
                          Case{"small ring", &HintAnimation::RoundHint_small, 0.1f, 0.4f}}) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh overlay: a ring that was shown once keeps opacity 255 during a
        // later delay, which would break the check for 0 below.
        HintAnimation* hint = HintAnimation::create();
        layer_->addChild(hint);
        // The clock keeps running from one case to the next, so times are taken relative to this
        // start.
        const double t0 = timeline_.now();
        (hint->*c.start)(engine::Vec2(361, 254), 1);
        EXPECT_EQ(hint->ring->getLocalZOrder(), 100000);
        EXPECT_EQ(hint->ring->getPosition(), engine::Vec2(361, 254));
        timeline_.advanceTo(t0 + 0.95);
        EXPECT_EQ(hint->ring->getOpacity(), 0) << "pulses unseen during the delay";
        timeline_.advanceTo(t0 + 1.05);
        EXPECT_EQ(hint->ring->getOpacity(), 255);
        // Both start values lie outside the expected scales, so the first sample replaces them.
        float low = 10, high = 0;
        // Sampling each frame from 1.05 s to 6.0 s covers more than four pulses of 1.02 s, so both
        // extremes are met.
        while (timeline_.now() < t0 + 6.0) {
            harness_.advanceFrames(1);
            low = std::min(low, hint->ring->getScaleX());
            high = std::max(high, hint->ring->getScaleX());
        }
        EXPECT_NEAR(low, c.low, 0.01f);
        EXPECT_NEAR(high, c.high, 0.01f);
        // A full pulse takes 1.02 s: the scale repeats after it.
        const float before = hint->ring->getScaleX();
        harness_.advance(1.02 * 3);
        EXPECT_NEAR(hint->ring->getScaleX(), before, 0.02f);
    }
}

TEST_F(HintAnimationTest, ASecondRoundHintMovesTheOneRing) {
    hint_->RoundHint(engine::Vec2(100, 100), 1);
    // 1.5 s is past the first delay of 1 s, so the ring is opaque when the second call comes; the
    // 0.2 s after that call is still inside its new delay.
    harness_.advance(1.5);
    hint_->RoundHint(engine::Vec2(700, 300), 1);
    harness_.advance(0.2);
    EXPECT_EQ(hint_->ring->getPosition(), engine::Vec2(700, 300));
    EXPECT_EQ(hint_->ring->getOpacity(), 255) << "a ring shown before keeps its opacity during the delay";
    EXPECT_EQ(hint_->getChildrenCount(), 4u);
    hint_->HideRoundHint();
    EXPECT_EQ(hint_->ring->getPosition(), engine::Vec2(10000, 100000));
    EXPECT_EQ(hint_->ring->getOpacity(), 0);
}

TEST_F(HintAnimationTest, ArrowBobsFifteenPointsTowardsEachDirection) {
    struct Case {
        int direction;
        engine::Vec2 offset;
    };
    const engine::Vec2 pos(400, 300);
    // Directions 0 to 3 move along one axis and 4 to 7 along both. Numbers without a direction,
    // here 9 and -1, give a zero offset, so the arrow stays in place.
    for (const Case& c :
         {Case{0, {0, -15}}, Case{1, {0, 15}}, Case{2, {15, 0}}, Case{3, {-15, 0}}, Case{4, {-15, -15}},
          Case{5, {15, 15}}, Case{6, {15, -15}}, Case{7, {-15, 15}}, Case{9, {0, 0}}, Case{-1, {0, 0}}}) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(HintAnimation::ArrowOffset(c.direction), c.offset);
        // All cases share one arrow, so each call also has to replace the position and movement
        // left by the case before.
        hint_->ShowArrowHint(pos, 45, 0.2f, c.direction);
        EXPECT_EQ(hint_->arrow->getRotation(), 45);
        harness_.advance(0.2 + 0.5);  // the delay, then the way out
        EXPECT_NEAR(hint_->arrow->getPositionX(), pos.x + c.offset.x, 0.01);
        EXPECT_NEAR(hint_->arrow->getPositionY(), pos.y + c.offset.y, 0.01);
        // The way back takes as long as the way out, so one bob lasts 1 s after the delay.
        harness_.advance(0.5);
        EXPECT_NEAR(hint_->arrow->getPositionX(), pos.x, 0.01);
        EXPECT_NEAR(hint_->arrow->getPositionY(), pos.y, 0.01);
    }
}

TEST_F(HintAnimationTest, TapHandPressesAboutItsTopLeftCorner) {
    hint_->ShowTapHintHand(engine::Vec2(200, 300), 20, 0.5f);
    EXPECT_FALSE(hint_->tapHand->isVisible());
    harness_.advance(0.55);
    EXPECT_TRUE(hint_->tapHand->isVisible());
    // This is 0.35 s after the delay of 0.5 s. The anchor (0, 1) pins the sprite's top left corner
    // to (200, 300), so shrinking to 0.8 leaves the position unchanged.
    harness_.advance(0.3);
    EXPECT_NEAR(hint_->tapHand->getScaleX(), 0.8f, 0.02f);
    EXPECT_EQ(hint_->tapHand->getPosition(), engine::Vec2(200, 300));
    EXPECT_EQ(hint_->tapHand->getRotation(), 20);
}

TEST_F(HintAnimationTest, HideHintParksEverything) {
    // The four calls together put the hand, the ring, the arrow and the tap hand to work, so the
    // loop below has something to stop on each sprite.
    hint_->OneWayHintAnimation(0, 1, 2, 3, 4, -1, 1);
    hint_->RoundHint(engine::Vec2(5, 5), 0);
    hint_->ShowTapHintArrow(engine::Vec2(6, 6), 0, 0);
    hint_->ShowTapHintHand(engine::Vec2(7, 7), 0, 0);
    harness_.advance(0.5);
    hint_->HideHint();
    for (engine::Sprite* sprite : {hint_->hand, hint_->ring, hint_->arrow, hint_->tapHand}) {
        // An action left running could move or show a sprite again after it was parked.
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_GE(sprite->getPositionX(), 10000);
    }
    EXPECT_EQ(hint_->hand->getOpacity(), 0);
    // The arrow has to end with a centred anchor, whatever the tap hint used, because the sprite
    // is shared with ShowArrowHint.
    EXPECT_EQ(hint_->arrow->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(HintAnimationTest, HugeCountsNeitherStallNorOverflow) {
    // -1 is 4294967295 rounds; with a zero move time a round takes no time at all.
    hint_->BlinkHint(engine::Vec2(1, 1), -1);
    harness_.advance(60.0);
    EXPECT_EQ(hint_->hand->getNumberOfRunningActions(), 1u) << "still blinking";
    // With a move time of 0, counting off the rounds one by one would hold up a single frame for
    // billions of steps, so getting past the advance is part of the check. Unlike the one-way
    // hint, this one adds no 50 points to x.
    hint_->TwoWayHintAnimation(0, 10, 10, 20, 20, -1, 0);
    harness_.advance(0.5);
    EXPECT_EQ(hint_->hand->getPosition(), engine::Vec2(10, 10)) << "every round ends where it began";
    EXPECT_EQ(hint_->hand->getOpacity(), 255);
}

TEST_F(HintAnimationTest, ScalingEffectPulsesAnyNodeUntilStopped) {
    engine::Node* button = engine::Node::create();
    layer_->addChild(button);
    // The button is a child of the layer, not of the overlay: the effect works on a node the
    // overlay does not own.
    hint_->setScalingEffect(button);
    harness_.advance(0.3);
    EXPECT_NEAR(button->getScaleX(), 1.1f, 0.01f);
    hint_->StopScalingEffect(button);
    // Stopping must also restore the scale to 1, or the node would stay at whatever size the pulse
    // had reached.
    EXPECT_EQ(button->getScaleX(), 1.0f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

}  // namespace
