// Frame stats (--frame-stats): at the end, the worst, 99th percentile and mean engine time per frame and
// the count over 16 ms, then each frame over 16 ms by number (counted from 1, as the trace counts).
// Depends on: desktop/FrameDriver, the engine's frame times.
#pragma once

#include "FrameDriver.h"
#include "engine/director/FrameTimes.h"

namespace marevelle::desktop {

class FrameStats : public FrameDriver {
public:
    bool afterFrame(const FrameDone& frame) override;
    Verdict summary() override;

private:
    static constexpr double kBudgetMs = 16.0;
    engine::FrameTimes times_;  // made only for --frame-stats: a long run would grow it without end
};

}  // namespace marevelle::desktop
