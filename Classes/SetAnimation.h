// Changes a skeleton's clip at the moment a sequence reaches it: clears every track of the skeleton
// node given at creation, then sets the clip on the stored track. The node that runs it is not used.
// Depends on: engine actions, the skeleton node.
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonNode.h"

class SetAnimation : public engine::IntervalAction {
public:
    // Holds on to the skeleton node until the action goes, so a node removed meanwhile is still safe to
    // reach; autoreleased.
    static SetAnimation* create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                int track);
    bool initWithAniamtion(engine::SkeletonNode* skeleton, const std::string& name, bool loop, int track);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    SetAnimation() = default;

protected:
    ~SetAnimation() override = default;

private:
    engine::RefPtr<engine::SkeletonNode> skeleton_;
    std::string name_;
    bool loop_ = false;
    int track_ = 0;
    bool applied_ = false;
};
