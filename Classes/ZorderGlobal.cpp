// Depends on: engine actions, scene nodes.
#include "ZorderGlobal.h"

#include "engine/scene/Node.h"

// Stores the value at init with a zero duration and applies it when the action starts, not in
// update.
ZorderGlobal* ZorderGlobal::create(const uint32_t& value) {
    return engine::createObject<ZorderGlobal>(value);
}

bool ZorderGlobal::init(const uint32_t& value) {
    value_ = value;
    return initWithDuration(0);
}

void ZorderGlobal::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    // A float holds whole numbers exactly up to 16777216; larger values may be rounded.
    target->setGlobalZOrder(static_cast<float>(value_));
}
