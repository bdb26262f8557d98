// Scripted taps (--tap T:X,Y): each tap, down and up at its design point, before the first frame whose
// game time has reached its own.
// Depends on: desktop/FrameDriver, desktop/InputSession.
#pragma once

#include <vector>

#include "FrameDriver.h"
#include "InputSession.h"

namespace marevelle::desktop {

class ScriptedTaps : public FrameDriver {
public:
    ScriptedTaps(const LauncherOptions& options, engine::Context& context, InputSession& input);

    void beforeFrame(NextFrame& next) override;

private:
    engine::Context& context_;
    InputSession& input_;
    const std::vector<ScriptedTap> taps_;  // earliest first
    size_t next_ = 0;
};

}  // namespace marevelle::desktop
