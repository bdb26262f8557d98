/*
 * Changes a node's position, scale, rotation or opacity over time. startWithTarget() reads the
 * node's current value, and update(t) computes the new value from that stored start instead of
 * adding to the last frame's, so frame rate causes no drift. It must therefore run before
 * update(), with a non-null target. Starting an action again reads the node afresh, which lets the
 * relative kinds build up under a repeat.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Returns b itself at 1, since a + (b - a) can round to a neighbouring value. Outside 0..1 it
// extrapolates: from 10 to 20, t = 1.1 gives 21.
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}
float lerp(float a, float b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}
}  // namespace

// Delay adds no update of its own; it only takes up time, for instance between the steps of a
// sequence.
Delay* Delay::create(float seconds) {
    return createObject<Delay>(seconds);
}

MoveTo* MoveTo::create(float seconds, Vec2 end) {
    return createObject<MoveTo>(seconds, end);
}
bool MoveTo::init(float seconds, Vec2 end) {
    end_ = end;
    return initWithDuration(seconds);
}
void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

MoveBy* MoveBy::create(float seconds, Vec2 delta) {
    return createObject<MoveBy>(seconds, delta);
}
bool MoveBy::init(float seconds, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(seconds);
}
void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}
// Writes an absolute position, so two moves running on one node do not add up: the later write in
// a frame wins.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(lerp(start_, start_ + delta_, t));
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return createObject<ScaleTo>(seconds, scaleX, scaleY);
}
bool ScaleTo::init(float seconds, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(seconds);
}
void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

// Stores factors only, because the end scale is unknown until the node's scale is read at the
// start.
ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(seconds);
    action->factorX_ = factorX;
    action->factorY_ = factorY;
    action->autorelease();
    return action;
}
// The base call must come first, as it fills startX_ and startY_. With factor 1.5, a scale of 2
// ends at 3, and a second run ends at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateTo* RotateTo::create(float seconds, float degrees) {
    return createObject<RotateTo>(seconds, degrees);
}
bool RotateTo::init(float seconds, float degrees) {
    end_ = degrees;
    return initWithDuration(seconds);
}
void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
    // fmod keeps the sign and leaves less than a full turn; the two corrections bring it into
    // -180..180. From 350 to 10 gives -340, then +20, so the node ends at 370, not 10.
    float delta = std::fmod(end_ - start_, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    delta_ = delta;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(t == 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    return createObject<RotateBy>(seconds, degrees);
}
// The angle is not reduced, so 720 makes two full turns.
bool RotateBy::init(float seconds, float degrees) {
    delta_ = degrees;
    return initWithDuration(seconds);
}
void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(t == 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    return createObject<FadeTo>(seconds, opacity);
}
bool FadeTo::init(float seconds, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(seconds);
}
void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    const float value = lerp(static_cast<float>(start_), static_cast<float>(end_), t);
    // Rounds instead of truncating: halfway from 255 to 0 is 127.5, which becomes 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

JumpBy* JumpBy::create(float seconds, Vec2 delta, float height, int jumps) {
    return createObject<JumpBy>(seconds, delta, height, jumps);
}
bool JumpBy::init(float seconds, Vec2 delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one jump, since with zero the phase would stay 0 and there would be no hop.
    jumps_ = jumps < 1 ? 1 : jumps;
    return initWithDuration(seconds);
}
void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    // Phase is the progress within the current hop. phase * (1 - phase) peaks at 0.25, so the
    // factor 4 makes the peak equal height_. With 2 jumps, t = 0.25 is the top of the first and t
    // = 0.5 is back on the line.
    const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float hop = height_ * 4.0f * phase * (1.0f - phase);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + hop));
}

// The zero delta is a placeholder: startWithTarget() replaces it once the start position is known.
JumpTo* JumpTo::create(float seconds, Vec2 end, float height, int jumps) {
    auto* action = new JumpTo();
    action->init(seconds, Vec2(), height, jumps);
    action->end_ = end;
    action->autorelease();
    return action;
}
// Recomputes the delta on each start, so a repeated jump still lands on end_ from wherever the
// node is.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

}  // namespace engine
