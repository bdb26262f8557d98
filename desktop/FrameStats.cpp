// Depends on: the engine's log.
#include "FrameStats.h"

#include "engine/log/Log.h"

namespace marevelle::desktop {

// Gathers the engine time of each frame during the run and works out the figures only in the
// summary, so no frame waits for its logging.
bool FrameStats::afterFrame(const FrameDone& frame) {
    times_.add(frame.engineMs);
    return true;
}

Verdict FrameStats::summary() {
    const engine::FrameTimeSummary summary = times_.summary(kBudgetMs);
    engine::log(
        "launcher: frame times: %zu frames, worst %.2f ms, 99th "
        "percentile %.2f ms, mean %.3f ms, %zu over 16 ms",
        summary.frames, summary.worstMs, summary.p99Ms, summary.meanMs, summary.overBudget);
    const std::vector<double>& samples = times_.samples();
    for (size_t i = 0; i < samples.size(); ++i) {
        // Exactly 16 ms is still within the budget; index 0 is logged as frame 1.
        if (samples[i] > kBudgetMs) engine::log("launcher: frame %zu took %.2f ms", i + 1, samples[i]);
    }
    return {};
}

}  // namespace marevelle::desktop
