// Queues a clip on a skeleton's track at the moment a sequence reaches it, to start when the track's
// current clip ends (at once on an empty track). The node that runs it is not used.
// Depends on: engine actions, the skeleton node.
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonNode.h"

class AddAnimation : public engine::IntervalAction {
public:
    // Holds on to the skeleton node until the action goes, so a node removed meanwhile is still safe to
    // reach; autoreleased.
    static AddAnimation* create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                int track);
    bool initWithAniamtion(engine::SkeletonNode* skeleton, const std::string& name, bool loop, int track);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    AddAnimation() = default;

protected:
    ~AddAnimation() override = default;

private:
    engine::RefPtr<engine::SkeletonNode> skeleton_;
    std::string name_;
    bool loop_ = false;
    int track_ = 0;
    bool applied_ = false;
};
