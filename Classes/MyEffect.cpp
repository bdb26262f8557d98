// Depends on: engine actions; the common helpers (layout factors).
#include "MyEffect.h"

#include "CommonHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

// Builds each jelly effect as one sequence of absolute scale steps and starts it on the given
// node. Three of the effects work relative to the layout factors, while SimpleJelly uses plain
// numbers. The end scale is set by the last step, not by the scale the node had before.
void MyEffect::BouncingJelly(engine::Node* sprite, float d, float delay) {
    const float fx = LayoutFactorX();
    const float fy = LayoutFactorY();
    // The hop has no net displacement, so the node lands where it started. The whole takes delay +
    // 5 * d: with d = 0.1 and no delay, 0.5 s.
    sprite->runAction(engine::Sequence::create(
        {engine::Delay::create(delay), engine::ScaleTo::create(d, fx * 1.2f, fy * 0.9f),
         engine::ScaleTo::create(d, fx * 0.85f, fy),
         engine::JumpBy::create(2 * d, engine::Vec2(0, 0), 25 * fy, 1), engine::ScaleTo::create(d, fx, fy)}));
}

void MyEffect::SmartJelly(engine::Node* sprite, float d1, float d2) {
    const float fx = LayoutFactorX();
    const float fy = LayoutFactorY();
    // The squash uses the second duration and comes first; the spring back uses d1.
    sprite->runAction(
        engine::Sequence::create({engine::ScaleTo::create(d2, fx, fy * 0.4f),
                                  engine::EaseBackOut::create(engine::ScaleTo::create(d1, fx, fy))}));
}

void MyEffect::SimpleJelly(engine::Node* sprite, float d, float /*unused*/) {
    // Ends at 1.0 on both axes, so a node that carried layout factors loses them.
    sprite->runAction(
        engine::Sequence::create({engine::ScaleTo::create(d, 1.2f), engine::ScaleTo::create(d, 1.0f, 1.2f),
                                  engine::ScaleTo::create(d, 1.2f, 1.0f),
                                  engine::ScaleTo::create(d, 1.0f, 1.2f), engine::ScaleTo::create(d, 1.0f)}));
}

void MyEffect::ShakingJelly(engine::Node* sprite, float d, float delay) {
    const float fx = LayoutFactorX();
    const float fy = LayoutFactorY();
    const float fm = LayoutFactorMean();
    // The middle steps stretch one axis at a time around (fx, fy), but the last step sets the same
    // mean factor on both axes.
    sprite->runAction(engine::Sequence::create(
        {engine::Delay::create(delay), engine::ScaleTo::create(d, fm * 1.2f),
         engine::ScaleTo::create(d, fx, fy * 1.2f), engine::ScaleTo::create(d, fx * 1.2f, fy),
         engine::ScaleTo::create(d, fx, fy * 1.2f), engine::ScaleTo::create(d, fm)}));
}
