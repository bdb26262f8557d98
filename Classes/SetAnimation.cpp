// Depends on: engine actions, the skeleton node, the log.
#include "SetAnimation.h"

#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonNode.h"

SetAnimation* SetAnimation::create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                   int track) {
    auto* action = new SetAnimation();
    action->initWithAniamtion(skeleton, name, loop, track);
    action->autorelease();
    return action;
}

bool SetAnimation::initWithAniamtion(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                     int track) {
    skeleton_ = skeleton;
    name_ = name;
    loop_ = loop;
    track_ = track;
    initWithDuration(0);
    return true;
}

void SetAnimation::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    applied_ = false;
}

void SetAnimation::update(float /*t*/) {
    if (applied_) return;
    applied_ = true;
    if (!skeleton_) {
        engine::logError("SetAnimation: no skeleton node for \"%s\"", name_.c_str());
        return;
    }
    skeleton_->clearTracks();
    skeleton_->setAnimation(track_, name_, loop_);
}
