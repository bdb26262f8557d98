// A replay (--replay FILE) as the loop sees it: the recorded input delivered before each frame, the run
// lasting as long as the recorded one (unless --frames or --seconds say otherwise), and watched as the
// monkey watched the run it recorded, so that it fails the same way; at the end the store must read back.
// Depends on: desktop/FrameDriver, desktop/InputSession, desktop/MonkeyInput (the watch).
#pragma once

#include <string>

#include "FrameDriver.h"
#include "InputSession.h"
#include "MonkeyInput.h"

namespace marevelle::desktop {

class ReplayDriver : public FrameDriver {
public:
    ReplayDriver(const LauncherOptions& options, engine::Context& context, InputSession& input);

    void beforeFrame(NextFrame& next) override;
    bool afterFrame(const FrameDone& frame) override;
    bool finished(uint64_t frames) const override;
    Verdict summary() override;

private:
    engine::Context& context_;
    InputSession& input_;
    const bool untilRecordedEnd_;  // no --frames of its own
    MonkeyWatch watch_;
    std::string failure_;
};

}  // namespace marevelle::desktop
