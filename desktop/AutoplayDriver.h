// The autoplay (--autoplay, desktop/Autoplay.h) as the loop sees it: it plays before each frame, and the
// run ends a little after the baby has gone to sleep (unless --frames or --seconds say otherwise); an
// autoplay that gave up fails the run.
// Depends on: desktop/FrameDriver, desktop/Autoplay, desktop/InputSession.
#pragma once

#include <optional>

#include "Autoplay.h"
#include "FrameDriver.h"
#include "InputSession.h"

namespace marevelle::desktop {

class AutoplayDriver : public FrameDriver {
public:
    AutoplayDriver(const LauncherOptions& options, engine::Context& context, InputSession& input);

    void beforeFrame(NextFrame& next) override;
    bool afterFrame(const FrameDone& frame) override;
    bool finished(uint64_t frames) const override;
    Verdict summary() override;

private:
    static constexpr uint64_t kAfterAutoplay = 180;  // frames the run goes on once the autoplay is done

    engine::Context& context_;
    const bool untilAsleep_;  // no --frames of its own
    Autoplay autoplay_;
    std::optional<uint64_t> endFrame_;  // set once the autoplay has finished
};

}  // namespace marevelle::desktop
