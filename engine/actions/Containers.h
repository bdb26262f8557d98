// Actions made of actions: sequence, spawn, repeat, repeat forever, and the easing wrappers.
// Containers retain their children and stop calling them the moment the whole tree is dropped.
// Under an ease that overshoots (back-out, back-in) a container is updated outside 0..1 and passes the
// overshoot on as a single action under that ease would take it: a sequence to the step it is in (the
// last step with a duration past the end, the first one before the start), a spawn to the children
// that last as long as it does, a repeat to its first or last round.
// Depends on: actions/Action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its actions one after another. Null entries are skipped.
class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ~Sequence() override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> starts_;
    size_t lastTimed_ = 0;  // the last step with a duration
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public IntervalAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ~Spawn() override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs its action `times` times (up to 4294967295) back to back. A zero-length action repeats once a
// frame, so a huge count never stalls a frame.
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, uint32_t times);
    bool init(FiniteTimeAction* action, uint32_t times);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    void stop() override;
    ~Repeat() override;

private:
    void finishIterationsUpTo(uint64_t completed);
    FiniteTimeAction* inner_ = nullptr;
    uint64_t times_ = 1;
    uint64_t completed_ = 0;
};

// Runs its interval action again and again until removed; carries left-over time into the next round.
class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);
    bool init(IntervalAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ~RepeatForever() override;

private:
    IntervalAction* inner_ = nullptr;
};

// Runs an interval action with its elapsed fraction bent by a curve that starts at 0 and ends at 1.
class EaseAction : public IntervalAction {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ~EaseAction() override;

protected:
    bool initWithAction(IntervalAction* action);
    virtual float ease(float t) const = 0;
    IntervalAction* inner_ = nullptr;
};

class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(IntervalAction* action);
    bool init(IntervalAction* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(IntervalAction* action);
    bool init(IntervalAction* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

class EaseSineOut : public EaseAction {
public:
    static EaseSineOut* create(IntervalAction* action);
    bool init(IntervalAction* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

// t^rate.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(IntervalAction* action, float rate);
    bool init(IntervalAction* action, float rate);

protected:
    float ease(float t) const override;
    float rate_ = 1;
};

// t^(1/rate).
class EaseOut : public EaseAction {
public:
    static EaseOut* create(IntervalAction* action, float rate);
    bool init(IntervalAction* action, float rate);

protected:
    float ease(float t) const override;
    float rate_ = 1;
};

}  // namespace engine
