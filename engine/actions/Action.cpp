/*
 * Turns elapsed time into the fractions that update() receives: an interval action adds up the
 * steps since its start until its duration is reached, an instant one is done after its first
 * step.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {}

bool IntervalAction::initWithDuration(float seconds) {
    duration_ = std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) : 0.0;
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void IntervalAction::step(float dt) {
    elapsed_ += std::max(0.0f, dt);
    // The zero test comes first, so the division below never sees a duration of 0.
    if (duration_ <= 0 || elapsed_ + kActionTimeEpsilon >= duration_) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(elapsed_ / duration_));
}

bool IntervalAction::isDone() const {
    return elapsed_ + kActionTimeEpsilon >= duration_;
}

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float /*dt*/) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
