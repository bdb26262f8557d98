// Depends on: the shared clip action, the skeleton node.
#include "AddAnimation.h"

AddAnimation* AddAnimation::create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                   int track) {
    auto* action = new AddAnimation();
    action->initWithAniamtion(skeleton, name, loop, track);
    action->autorelease();
    return action;
}

void AddAnimation::apply(engine::SkeletonNode& skeleton) {
    skeleton.addAnimation(track(), clipName(), loops(), 0.0f);
}
