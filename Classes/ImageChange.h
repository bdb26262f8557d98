// Swaps a sprite's picture at a chosen moment: when reached it hands the target sprite its own
// two-step sequence (wait the duration, then show the new picture for good). The swap belongs to the
// target from then on: stopping this action or its sequence does not cancel it, stopping the target's
// actions does.
// Depends on: engine actions and sprites.
#pragma once

#include <string>

#include "engine/actions/Action.h"

class ImageChange : public engine::IntervalAction {
public:
    // The swap after `duration` seconds; autoreleased.
    static ImageChange* create(const std::string& file, float duration);
    // The swap at once (duration 0).
    static ImageChange* create(const std::string& file);

    virtual const std::string& getFileName() const { return file_; }
    virtual bool init(const std::string& file, float duration);
    virtual bool init(const std::string& file);
    // A new action with the same file and duration (autoreleased).
    virtual ImageChange* clone() const;

    void startWithTarget(engine::Node* target) override;
    void stop() override;

    ImageChange() = default;

protected:
    ~ImageChange() override = default;

private:
    std::string file_;
};
