// Depends on: engine actions, scene nodes.
#include "ZorderLocal.h"

#include "engine/scene/Node.h"

// Stores the value at init with a zero duration and applies it, converted to int, when the action
// starts, not in update.
ZorderLocal* ZorderLocal::create(const uint32_t& value) {
    return engine::createObject<ZorderLocal>(value);
}

bool ZorderLocal::init(const uint32_t& value) {
    value_ = value;
    return initWithDuration(0);
}

void ZorderLocal::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    target->setLocalZOrder(static_cast<int>(value_));
}
