// What the two clip actions share: a zero-length action that, the moment a sequence reaches it, does
// one thing to a skeleton node given at creation (not the node that runs it), once per start.
// Depends on: engine actions, the skeleton node.
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonNode.h"

class SkeletonClipAction : public engine::IntervalAction {
public:
    // Holds on to the skeleton node until the action goes, so a node removed meanwhile is still safe to
    // reach.
    bool initWithAniamtion(engine::SkeletonNode* skeleton, const std::string& name, bool loop, int track);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

protected:
    ~SkeletonClipAction() override = default;
    // The change itself, made once per start; `skeleton` is never null here.
    virtual void apply(engine::SkeletonNode& skeleton) = 0;
    // The action's name for the log line about a missing skeleton node.
    virtual const char* actionName() const = 0;

    const std::string& clipName() const { return name_; }
    bool loops() const { return loop_; }
    int track() const { return track_; }

private:
    engine::RefPtr<engine::SkeletonNode> skeleton_;
    std::string name_;
    bool loop_ = false;
    int track_ = 0;
    bool applied_ = false;
};
