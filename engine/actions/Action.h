// Actions change a node over time and are advanced once per frame by the action manager.
// Rules:
// - An action run during a frame first advances on the next frame, by that frame's full elapsed time.
// - `update(t)` gets the elapsed fraction 0..1; zero-length actions happen the moment they are reached.
// - `stop()` runs when an action's time is up or its sequence moves past it. An action removed early
//   (its node's actions stopped, or the node cleaned up) is released without `stop()`, and a container
//   stops calling its children the moment it is removed.
// Game classes may derive from IntervalAction and override startWithTarget, update and stop.
// Depends on: base/Ref.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called once when the action starts on (or restarts in a container on) its target.
    virtual void startWithTarget(Node* target);
    // Called when the action's time is up or its container moved past it.
    virtual void stop();
    // Advances by dt seconds (the action manager calls this; containers use update instead).
    virtual void step(float dt) = 0;
    // Applies the state at elapsed fraction t in 0..1.
    virtual void update(float /*t*/) {}
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // True once the action manager dropped this action (or the container holding it) early.
    bool isAborted() const { return aborted_ || (owner_ && owner_->isAborted()); }

protected:
    Action() = default;
    // Containers own their children: the child asks its owner whether the whole tree was dropped.
    void adopt(Action* child) { child->owner_ = this; }

    Node* target_ = nullptr;

private:
    friend class ActionManager;
    int tag_ = kInvalidTag;
    bool aborted_ = false;
    const Action* owner_ = nullptr;
    uint64_t addedFrame_ = 0;
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }
    double durationSeconds() const { return duration_; }

protected:
    double duration_ = 0;
};

// Spread over its duration: step() accumulates elapsed time and calls update(fraction).
class IntervalAction : public FiniteTimeAction {
public:
    // Shared by every interval action: sets the duration (negative or non-finite becomes 0).
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
    bool started_ = false;
};

// Happens at once: its only update(1) runs on its first step.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// The tolerance for "time is up": sums of 1/60 s drift by an ulp or two.
inline constexpr double kActionTimeEpsilon = 1e-7;

}  // namespace engine
