// Sets the target's tag at the moment a sequence reaches it.
// Depends on: engine actions.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

class TagChange : public engine::IntervalAction {
public:
    // Autoreleased.
    static TagChange* create(const uint32_t& value);

    // The stored value.
    virtual uint32_t getFileName() const { return value_; }
    virtual bool init(const uint32_t& value);

    void startWithTarget(engine::Node* target) override;

    TagChange() = default;

protected:
    ~TagChange() override = default;

private:
    uint32_t value_ = 0;
};
