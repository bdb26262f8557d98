// Queues a clip on a skeleton's track at the moment a sequence reaches it, to start when the track's
// current clip ends (at once on an empty track). The node that runs it is not used.
// Depends on: engine actions, the skeleton node.
#pragma once

#include <string>

#include "SkeletonClipAction.h"

class AddAnimation : public SkeletonClipAction {
public:
    // Holds on to the skeleton node until the action goes; autoreleased.
    static AddAnimation* create(engine::SkeletonNode* skeleton, const std::string& name, bool loop,
                                int track);

    AddAnimation() = default;

protected:
    ~AddAnimation() override = default;
    void apply(engine::SkeletonNode& skeleton) override;
    const char* actionName() const override { return "AddAnimation"; }
};
