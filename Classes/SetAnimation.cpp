// Depends on: the shared clip action, the skeleton node.
#include "SetAnimation.h"

SetAnimation* SetAnimation::create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                   int track) {
    auto* action = new SetAnimation();
    action->initWithAniamtion(skeleton, name, loop, track);
    action->autorelease();
    return action;
}

void SetAnimation::apply(engine::SkeletonNode& skeleton) {
    skeleton.clearTracks();
    skeleton.setAnimation(track(), clipName(), loops());
}
