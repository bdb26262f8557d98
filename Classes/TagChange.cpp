// Depends on: engine actions, scene nodes.
#include "TagChange.h"

#include "engine/scene/Node.h"

// Stores the value at init with a zero duration and writes it to the target, converted to int,
// when the action starts.
TagChange* TagChange::create(const uint32_t& value) {
    return engine::createObject<TagChange>(value);
}

bool TagChange::init(const uint32_t& value) {
    value_ = value;
    return initWithDuration(0);
}

void TagChange::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    target->setTag(static_cast<int>(value_));
}
