// Sets the target's local z order among its siblings at the moment a sequence reaches it.
// Depends on: engine actions.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

class ZorderLocal : public engine::IntervalAction {
public:
    // Autoreleased.
    static ZorderLocal* create(const uint32_t& value);

    // The stored value.
    virtual uint32_t getFileName() const { return value_; }
    virtual bool init(const uint32_t& value);

    void startWithTarget(engine::Node* target) override;

    ZorderLocal() = default;

protected:
    ~ZorderLocal() override = default;

private:
    uint32_t value_ = 0;
};
