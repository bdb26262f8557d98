// Changes a skeleton's clip at the moment a sequence reaches it: clears every track of the skeleton
// node given at creation, then sets the clip on the stored track. The node that runs it is not used.
// Depends on: engine actions, the skeleton node.
#pragma once

#include <string>

#include "SkeletonClipAction.h"

class SetAnimation : public SkeletonClipAction {
public:
    // Holds on to the skeleton node until the action goes; autoreleased.
    static SetAnimation* create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                int track);

    SetAnimation() = default;

protected:
    ~SetAnimation() override = default;
    void apply(engine::SkeletonNode& skeleton) override;
    const char* actionName() const override { return "SetAnimation"; }
};
