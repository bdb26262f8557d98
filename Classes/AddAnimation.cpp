// Depends on: engine actions, the skeleton node, the log.
#include "AddAnimation.h"

#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonNode.h"

AddAnimation* AddAnimation::create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                   int track) {
    auto* action = new AddAnimation();
    action->initWithAniamtion(skeleton, name, loop, track);
    action->autorelease();
    return action;
}

bool AddAnimation::initWithAniamtion(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                     int track) {
    skeleton_ = skeleton;
    name_ = name;
    loop_ = loop;
    track_ = track;
    initWithDuration(0);
    return true;
}

void AddAnimation::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    applied_ = false;
}

void AddAnimation::update(float /*t*/) {
    if (applied_) return;
    applied_ = true;
    if (!skeleton_) {
        engine::logError("AddAnimation: no skeleton node for \"%s\"", name_.c_str());
        return;
    }
    skeleton_->addAnimation(track_, name_, loop_, 0.0f);
}
