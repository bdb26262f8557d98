// Sets the target's global z order (the value as a float) at the moment a sequence reaches it.
// Depends on: engine actions.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

class ZorderGlobal : public engine::IntervalAction {
public:
    // Autoreleased.
    static ZorderGlobal* create(const uint32_t& value);

    // The stored value.
    virtual uint32_t getFileName() const { return value_; }
    virtual bool init(const uint32_t& value);

    void startWithTarget(engine::Node* target) override;

    ZorderGlobal() = default;

protected:
    ~ZorderGlobal() override = default;

private:
    uint32_t value_ = 0;
};
