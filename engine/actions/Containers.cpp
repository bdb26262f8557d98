/*
 * Turns progress through a parent action into calls on its children. Sequence, Spawn and Repeat
 * take a fraction t of their own duration, convert it to seconds and hand the child that is due
 * its own fraction; the easing wrappers bend t first, and RepeatForever passes on raw seconds
 * instead. Children are retained in init, released in the destructor, and must be started before
 * they are updated. A child's callback can drop the whole tree in mid-update, so the loops check
 * isAborted() before touching another child.
 */
#include "engine/actions/Containers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Slack for comparing times, so that rounding in summed durations cannot hold a finished child
// back for another frame.
constexpr double kEps = kActionTimeEpsilon;
// Zero-length rounds of a repeat done in one update, so a huge count cannot stall a frame.
constexpr uint64_t kMaxInstantRoundsPerUpdate = 10000;

}  // namespace

// --- Sequence ------------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Sequence>(actions);
}

// Builds actions_ and starts_ in parallel, skipping nulls in both so that indexes agree. Steps of
// 1 s, 0 s and 2 s get starts 0, 1, 1 and a total of 3.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        adopt(action);
        // Read before the push, so the size is the index this action is about to get.
        if (action->durationSeconds() > 0) lastTimed_ = actions_.size();
        actions_.push_back(action);
        starts_.push_back(total);
        total += action->durationSeconds();
    }
    duration_ = total;
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

// Starts no child here: update() starts each step when it is reached, so that step reads the node
// as the previous one left it.
void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// One call may finish several steps. With steps of 1 s, 0 s and 2 s, t = 0.5 is 1.5 s: the first
// two finish and the third gets (1.5 - 1) / 2 = 0.25. current_ never moves back, even if an ease
// lowers t again.
void Sequence::update(float t) {
    // Under an overshooting ease t leaves 0..1: the step the time is clamped into takes what lies
    // outside, and the last step with a duration stays current until the ease comes back to 1.
    const double time = static_cast<double>(t) * duration_;
    const double within = std::clamp(time, 0.0, duration_);
    while (current_ < actions_.size() && !isAborted()) {
        FiniteTimeAction* child = actions_[current_];
        if (!currentStarted_) {
            child->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = starts_[current_];
        const double length = child->durationSeconds();
        const bool holdsOvershoot = t > 1.0f && current_ == lastTimed_;
        if (within + kEps >= start + length && !holdsOvershoot) {
            // A step ends on exactly 1, however far the frame overshot it, before the next one
            // starts.
            child->update(1.0f);
            if (isAborted()) return;
            child->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // Uses the unclamped time, so an overshoot reaches the child; a zero-length step has no
        // fraction to divide by.
        if (length > 0) child->update(static_cast<float>((time - start) / length));
        return;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

// --- Spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createObject<Spawn>(std::vector<FiniteTimeAction*>(actions));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    double longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        adopt(action);
        actions_.push_back(action);
        longest = std::max(longest, action->durationSeconds());
    }
    duration_ = longest;
    finished_.assign(actions_.size(), false);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) action->release();
}

// Starts all children together, so each reads the node before any of them has changed it.
void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

// With children of 1 s and 2 s, t = 0.75 is 1.5 s: the first finishes and the second gets 0.75. At
// t = 1.1 the second gets 2.2 / 2 = 1.1.
void Spawn::update(float t) {
    // Under an overshooting ease the children that last the whole spawn take what lies outside 0..1.
    const double time = static_cast<double>(t) * duration_;
    const double within = std::clamp(time, 0.0, duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        const double length = actions_[i]->durationSeconds();
        const bool holdsOvershoot = t > 1.0f && length > 0 && length + kEps >= duration_;
        if (within + kEps >= length && !holdsOvershoot) {
            actions_[i]->update(1.0f);
            if (isAborted()) return;
            // Marked before stop(), so a Spawn::stop() reached from inside that call does not stop
            // the child again.
            finished_[i] = true;
            actions_[i]->stop();
            if (isAborted()) return;
            continue;
        }
        // The length is above zero here, because a zero-length child always takes the branch
        // above.
        actions_[i]->update(static_cast<float>(time / length));
        if (isAborted()) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    IntervalAction::stop();
}

// --- Repeat --------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, uint32_t times) {
    return createObject<Repeat>(action, times);
}

// A null action fails before anything is retained, which is why the destructor checks inner_.
bool Repeat::init(FiniteTimeAction* action, uint32_t times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    adopt(inner_);
    times_ = times;
    duration_ = inner_->durationSeconds() * static_cast<double>(times_);
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

// The inner action is started while rounds remain and not otherwise; update() and stop() rely on
// this. With zero times it is never started.
void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

// Ends rounds until `completed` are done, restarting the inner action after each one but the last,
// so a caller that still has rounds left finds it started.
void Repeat::finishIterationsUpTo(uint64_t completed) {
    while (completed_ < completed && !isAborted()) {
        inner_->update(1.0f);
        if (isAborted()) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_ && !isAborted()) inner_->startWithTarget(target_);
    }
}

void Repeat::step(float dt) {
    // Driven on its own, work from the exact elapsed seconds rather than a float fraction.
    elapsed_ += std::max(0.0f, dt);
    if (duration_ <= 0) {
        update(1.0f);
        return;
    }
    // Passes exactly 1 at the end, since a rounded fraction just below it could leave the last
    // round open.
    update(elapsed_ + kEps >= duration_ ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

void Repeat::update(float t) {
    if (completed_ >= times_) return;
    const double length = inner_->durationSeconds();
    if (length <= 0) {
        finishIterationsUpTo(std::min(times_, completed_ + kMaxInstantRoundsPerUpdate));
        return;
    }
    // Under an overshooting ease the first round takes what lies below 0, the last what lies above 1.
    const double time = static_cast<double>(t) * duration_;
    const double within = std::clamp(time, 0.0, duration_);
    // Counts whole rounds. For three rounds of 0.5 s, t = 0.8 is 1.2 s, so two are done and the
    // third gets (1.2 - 1.0) / 0.5 = 0.4.
    uint64_t reached = std::min(times_, static_cast<uint64_t>(std::floor((within + kEps) / length)));
    // Keeps the last round open: in the same example t = 1.1 is 1.65 s and gives it 1.3. times_ is
    // at least 1 here, so the subtraction cannot wrap.
    if (t > 1.0f) reached = std::min(reached, times_ - 1);
    finishIterationsUpTo(reached);
    if (completed_ < times_ && !isAborted()) {
        inner_->update(static_cast<float>((time - static_cast<double>(completed_) * length) / length));
    }
}

// Zero-length rounds are counted, not timed, because the cap spreads them over updates: 25000
// rounds take three, of 10000, 10000 and 5000.
bool Repeat::isDone() const {
    if (inner_->durationSeconds() <= 0) return completed_ >= times_;
    return IntervalAction::isDone();
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    IntervalAction::stop();
}

// --- RepeatForever -------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(IntervalAction* action) {
    return createObject<RepeatForever>(action);
}

bool RepeatForever::init(IntervalAction* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    adopt(inner_);
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// With a 0.5 s action, a first step of 0.6 s ends one round and begins the next 0.1 s in. The
// round limit bounds the work when dt is huge beside the duration.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    // Each finished round restarts at once and takes the time left over; zero-length rounds run once a frame.
    for (int rounds = 0; rounds < 1000 && !isAborted() && inner_->isDone(); ++rounds) {
        // Read before the restart, while the elapsed time still belongs to the finished round.
        const double over = std::max(0.0, inner_->getElapsed() - inner_->durationSeconds());
        inner_->stop();
        if (isAborted()) return;
        inner_->startWithTarget(target_);
        if (inner_->durationSeconds() <= 0) return;
        inner_->step(static_cast<float>(over));
    }
}

// --- Easing --------------------------------------------------------------------------------------

bool EaseAction::initWithAction(IntervalAction* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    adopt(inner_);
    duration_ = inner_->durationSeconds();
    return true;
}

EaseAction::~EaseAction() {
    if (inner_) inner_->release();
}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The ends skip the curve, so the inner action receives an exact 1 even where pow or sin would
// round.
void EaseAction::update(float t) {
    // Outside 0..1 (an outer ease overshooting) the time passes through unchanged.
    inner_->update(t > 0.0f && t < 1.0f ? ease(t) : t);
}

void EaseAction::stop() {
    inner_->stop();
    IntervalAction::stop();
}

EaseBackOut* EaseBackOut::create(IntervalAction* action) {
    return createObject<EaseBackOut>(action);
}
// Passes 1 at about t = 0.37 and then settles back: t = 0.5 gives about 1.088.
float EaseBackOut::ease(float t) const {
    constexpr float kOvershoot = 1.70158f;
    const float u = t - 1.0f;
    return u * u * ((kOvershoot + 1.0f) * u + kOvershoot) + 1.0f;
}

EaseBackIn* EaseBackIn::create(IntervalAction* action) {
    return createObject<EaseBackIn>(action);
}
// Mirror of the back-out curve: below 0 until about t = 0.63, with t = 0.5 giving about -0.088.
float EaseBackIn::ease(float t) const {
    constexpr float kOvershoot = 1.70158f;
    return t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
}

EaseSineOut* EaseSineOut::create(IntervalAction* action) {
    return createObject<EaseSineOut>(action);
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * std::numbers::pi_v<float> * 0.5f);
}

EaseIn* EaseIn::create(IntervalAction* action, float rate) {
    return createObject<EaseIn>(action, rate);
}
bool EaseIn::init(IntervalAction* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}
// A rate above 1 starts slowly: rate 2 at t = 0.5 gives 0.25.
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(IntervalAction* action, float rate) {
    return createObject<EaseOut>(action, rate);
}
bool EaseOut::init(IntervalAction* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}
// A rate above 1 starts fast: rate 2 at t = 0.5 gives about 0.71. Rate 0 falls back to linear to
// avoid dividing by zero.
float EaseOut::ease(float t) const {
    return rate_ == 0 ? t : std::pow(t, 1.0f / rate_);
}

}  // namespace engine
