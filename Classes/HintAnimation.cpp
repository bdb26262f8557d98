// Depends on: engine layers, sprites and actions; the common helpers (layout factors, createSprite).
#include "HintAnimation.h"

#include "CommonHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

namespace {

// Shows hints by running action sequences on four sprites that init creates once and the methods
// reuse. A show method stops its sprite's actions, sets the starting state and queues a delay, a
// reveal and a repeated movement; the hide methods stop the actions and park the sprite. Hand and
// ring are revealed through opacity, tap hand and pressing arrow through visibility, and the
// bobbing arrow by being placed. The sprite pointers are used without a null test, so init must
// have succeeded first.
constexpr float kHandShift = 50.0f;  // the hand's fingertip sits left of its centre
constexpr int kRingZ = 100000;
const engine::Vec2 kFarAway(1000000, 1000000);
const engine::Vec2 kParked(10000, 10000);
const engine::Vec2 kParkedLow(10000, 100000);

// -1 (and any negative count) is the unsigned count it wraps to.
uint32_t repeatsFor(int repeat) {
    // A count of 3 stays 3, while -1 becomes 4294967295, which at one second a cycle would take
    // over a century.
    return static_cast<uint32_t>(repeat);
}

engine::Sprite* hintSprite(engine::Node* parent, const char* file, float scale) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setScale(scale);
    // Far away and fully transparent, the sprite stays unseen until a hint gives it a position and
    // fades it in.
    sprite->setPosition(kFarAway);
    sprite->setOpacity(0);
    parent->addChild(sprite, 0);
    return sprite;
}

}  // namespace

HintAnimation* HintAnimation::create() {
    return engine::createObject<HintAnimation>();
}

engine::Scene* HintAnimation::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (HintAnimation* overlay = create()) scene->addChild(overlay);
    return scene;
}

// The order matters in one place: tapHand borrows the texture of hand, so hand must be created
// before it.
bool HintAnimation::init() {
    if (!Layer::init()) return false;
    const float fm = LayoutFactorMean();
    hand = hintSprite(this, "Common_Indication_Hand.png", fm);
    ring = hintSprite(this, "Indication.png", fm);
    tapHand = engine::Sprite::createWithTexture(hand->getTexture());
    // Anchored at its top left corner, the picture keeps that corner on the hinted point while it
    // is scaled or turned.
    tapHand->setAnchorPoint(engine::Vec2(0, 1));
    tapHand->setScale(fm);
    tapHand->setVisible(false);
    addChild(tapHand, 0);
    arrow = createSprite(this, "Common_ArrowIndication.png", kParked, 20);
    return true;
}

// The 50 point shift is scaled by the horizontal layout factor: with a factor of 0.5 and x1 = 100
// the slide starts at 125. With moveTime 2 and repeat 3 the cycles take 3 * 2.2 = 6.6 seconds.
void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat,
                                        int moveTime) {
    const float shift = kHandShift * LayoutFactorX();
    const engine::Vec2 start(x1 + shift, y1);
    const engine::Vec2 end(x2 + shift, y2);
    hand->stopAllActions();
    hand->setRotation(0);
    hand->setPosition(start);
    // The hand is hidden before it jumps back to the start, so the player sees only the forward
    // slide and never the return.
    auto* cycle = engine::Sequence::create({engine::MoveTo::create(static_cast<float>(moveTime), end),
                                            engine::Hide::create(), engine::Place::create(start),
                                            engine::Delay::create(0.2f), engine::Show::create()});
    // The fade takes no time; it lifts the opacity from the 0 that hintSprite and HideHint leave.
    // The last step moves the hand out of the window once the repeats are used up.
    hand->runAction(engine::Sequence::create({engine::Delay::create(delay), engine::FadeTo::create(0, 255),
                                              engine::Repeat::create(cycle, repeatsFor(repeat)),
                                              engine::Place::create(kParked)}));
}

// The points are used as given, without the fingertip shift of the one-way hint. One cycle lasts
// twice moveTime, so moveTime 2 and repeat 3 take 12 seconds, and the hand then rests visibly at
// the first point.
void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat,
                                        int moveTime) {
    const float seconds = static_cast<float>(moveTime);
    hand->stopAllActions();
    hand->setRotation(0);
    // A one-way hint stopped between its Hide and Show leaves the hand invisible, so it is
    // switched on again here.
    hand->setVisible(true);
    hand->setPosition(x1, y1);
    auto* cycle = engine::Sequence::create({engine::MoveTo::create(seconds, engine::Vec2(x2, y2)),
                                            engine::MoveTo::create(seconds, engine::Vec2(x1, y1))});
    hand->runAction(engine::Sequence::create({engine::Delay::create(delay), engine::FadeTo::create(0, 255),
                                              engine::Repeat::create(cycle, repeatsFor(repeat))}));
}

// One blink takes 0.5 + 0.5 + 0.3 + 0.2 = 1.5 seconds, so a count of 4 lasts 6 seconds. It ends on
// a fade to 0, which leaves the hand transparent but still at pos.
void HintAnimation::BlinkHint(engine::Vec2 pos, int count) {
    hand->stopAllActions();
    hand->setRotation(0);
    hand->setVisible(true);
    hand->setPosition(pos);
    auto* blink = engine::Sequence::create({engine::FadeTo::create(0.5f, 255), engine::Delay::create(0.5f),
                                            engine::FadeTo::create(0.3f, 0), engine::Delay::create(0.2f)});
    hand->runAction(engine::Repeat::create(blink, repeatsFor(count)));
}

void HintAnimation::BlinkHint(engine::Vec2 pos, float delay, int count) {
    // Scale 0 keeps the hand unseen during the delay whatever its opacity is; the instant ScaleTo
    // below gives it its size back just before the first blink.
    hand->setScale(0);
    hand->stopAllActions();
    hand->setRotation(0);
    hand->setVisible(true);
    hand->setPosition(pos);
    // This blink is shorter than the one without a delay: 0.3 + 0.5 + 0.2 + 0.2 = 1.2 seconds.
    auto* blink = engine::Sequence::create({engine::FadeTo::create(0.3f, 255), engine::Delay::create(0.5f),
                                            engine::FadeTo::create(0.2f, 0), engine::Delay::create(0.2f)});
    hand->runAction(engine::Sequence::create({engine::Delay::create(delay),
                                              engine::ScaleTo::create(0, LayoutFactorX(), LayoutFactorY()),
                                              engine::Repeat::create(blink, repeatsFor(count))}));
}

void HintAnimation::startRing(engine::Vec2 pos, float delay, float startScale, float shownScale,
                              float smallScale, float largeScale) {
    ring->setScale(startScale);
    // Must come before both runAction calls; otherwise an earlier endless pulse would keep running
    // and fight over the scale.
    ring->stopAllActions();
    ring->setLocalZOrder(kRingZ);
    ring->runAction(
        engine::Sequence::create({engine::Delay::create(delay), engine::FadeTo::create(0.01f, 255),
                                  engine::ScaleTo::create(0, shownScale)}));
    ring->setRotation(0);
    ring->setVisible(true);
    ring->setPosition(pos);
    ring->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, smallScale), engine::Delay::create(0.01f),
                                  engine::ScaleTo::create(0.5f, largeScale), engine::Delay::create(0.01f)})));
}

void HintAnimation::RoundHint(engine::Vec2 pos, float delay) {
    const float fm = LayoutFactorMean();
    startRing(pos, delay, fm, fm * 0.8f, fm * 0.3f, fm * 0.8f);
}

void HintAnimation::RoundHint_small(engine::Vec2 pos, float delay) {
    const float fm = LayoutFactorMean();
    startRing(pos, delay, fm * 0.5f, fm * 0.4f, fm * 0.1f, fm * 0.4f);
}

// Opacity goes to 0 as well as the position, because startRing moves the ring to its spot at once
// and counts on transparency to cover the delay.
void HintAnimation::HideRoundHint() {
    ring->stopAllActions();
    ring->setPosition(kParkedLow);
    ring->setOpacity(0);
}

void HintAnimation::ShowTapHintHand(engine::Vec2 pos, float angle, float delay) {
    const float fm = LayoutFactorMean();
    tapHand->stopAllActions();
    // The hand is moved to pos right away, so it stays invisible until the Show that follows the
    // delay.
    tapHand->setVisible(false);
    tapHand->setAnchorPoint(engine::Vec2(0, 1));
    tapHand->setRotation(angle);
    tapHand->setPosition(pos);
    // One press takes 0.3 + 0.1 + 0.3 + 0.3 = 1 second and shrinks the hand to 80 percent of its
    // normal size.
    auto* press =
        engine::Sequence::create({engine::ScaleTo::create(0.3f, fm * 0.8f), engine::Delay::create(0.1f),
                                  engine::ScaleTo::create(0.3f, fm), engine::Delay::create(0.3f)});
    tapHand->runAction(engine::Sequence::create(
        {engine::Delay::create(delay), engine::Show::create(), engine::Repeat::create(press, kLoopRepeats)}));
}

void HintAnimation::ShowTapHintArrow(engine::Vec2 pos, float angle, float delay) {
    const float fm = LayoutFactorMean();
    arrow->stopAllActions();
    arrow->setVisible(false);
    // Anchored at the middle of its top edge, the arrow keeps that point on pos while it shrinks
    // and grows. HideHint puts the anchor back to the centre.
    arrow->setAnchorPoint(engine::Vec2(0.5f, 1));
    arrow->setRotation(angle);
    arrow->setPosition(pos);
    auto* press = engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, fm * 0.8f), engine::ScaleTo::create(0.3f, fm)});
    arrow->runAction(engine::Sequence::create(
        {engine::Delay::create(delay), engine::Show::create(), engine::Repeat::create(press, kLoopRepeats)}));
}

// Values 0 to 3 move along one axis and 4 to 7 diagonally, each even value being the opposite of
// the odd one after it. A diagonal moves 15 on both axes, so its path is about 21 points long.
engine::Vec2 HintAnimation::ArrowOffset(int direction) {
    switch (direction) {
        case 0:
            return {0, -15};
        case 1:
            return {0, 15};
        case 2:
            return {15, 0};
        case 3:
            return {-15, 0};
        case 4:
            return {-15, -15};
        case 5:
            return {15, 15};
        case 6:
            return {15, -15};
        case 7:
            return {-15, 15};
        default:
            return {0, 0};
    }
}

// The arrow is placed only after the delay and until then stays where it was, which is outside the
// window after a hide. For pos (200, 300) and direction 2 it swings between (215, 300) and (200,
// 300), one second a swing.
void HintAnimation::ShowArrowHint(engine::Vec2 pos, float angle, float delay, int direction) {
    arrow->stopAllActions();
    arrow->setRotation(angle);
    auto* bob = engine::Sequence::create(
        {engine::MoveTo::create(0.5f, pos + ArrowOffset(direction)), engine::MoveTo::create(0.5f, pos)});
    arrow->runAction(engine::Sequence::create({engine::Delay::create(delay), engine::Place::create(pos),
                                               engine::Repeat::create(bob, kLoopRepeats)}));
}

// Parking is enough here, since ShowArrowHint places the arrow itself and does not touch its
// opacity.
void HintAnimation::HideArrowHint() {
    arrow->stopAllActions();
    arrow->setPosition(kParked);
}

void HintAnimation::HideHint() {
    hand->stopAllActions();
    hand->setPosition(kParkedLow);
    hand->setOpacity(0);
    ring->stopAllActions();
    ring->setPosition(kParkedLow);
    ring->setOpacity(0);
    arrow->stopAllActions();
    arrow->setPosition(kParked);
    // Undoes the top edge anchor set by ShowTapHintArrow; ShowArrowHint sets no anchor and would
    // otherwise place the arrow by its top edge.
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tapHand->stopAllActions();
    tapHand->setPosition(kParked);
}

// Every action on the node is stopped, not just an earlier pulse, and its scale is overwritten.
// With a mean factor of 0.5 it swells to 0.55 and back in 0.6 seconds. The node must not be null.
void HintAnimation::setScalingEffect(engine::Node* node) {
    const float fm = LayoutFactorMean();
    node->stopAllActions();
    node->setScale(fm);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, fm * 1.1f), engine::ScaleTo::create(0.3f, fm)})));
}

void HintAnimation::StopScalingEffect(engine::Node* node) {
    node->stopAllActions();
    // The node gets the mean layout factor, not the scale it had before the effect; stopping
    // mid-pulse would otherwise leave it slightly enlarged.
    node->setScale(LayoutFactorMean());
}
