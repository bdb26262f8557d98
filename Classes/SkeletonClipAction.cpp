// Depends on: engine actions, the skeleton node, the log.
#include "SkeletonClipAction.h"

#include "engine/log/Log.h"

// Keeps the once-per-start rule with applied_: a start clears it, and the first update after that
// sets it and hands the stored skeleton node to the subclass's apply.
bool SkeletonClipAction::initWithAniamtion(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                           int track) {
    skeleton_ = skeleton;
    name_ = name;
    loop_ = loop;
    track_ = track;
    initWithDuration(0);
    return true;
}

void SkeletonClipAction::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    applied_ = false;
}

void SkeletonClipAction::update(float /*t*/) {
    if (applied_) return;
    // Set before the null test, so a missing node is logged once per start and not on every
    // update.
    applied_ = true;
    if (!skeleton_) {
        engine::logError("%s: no skeleton node for \"%s\"", actionName(), name_.c_str());
        return;
    }
    apply(*skeleton_);
}
