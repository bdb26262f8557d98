// Wall-clock frame costs, for benchmarks and the launcher's --frame-stats: record each frame's duration,
// then read the worst frame, the 99th percentile, the mean and how many frames went over a budget.
// The frame loop itself never reads a clock (it runs on the virtual one); only its callers time it.
// Depends on: nothing but the standard library.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {

struct FrameTimeSummary {
    size_t frames = 0;
    double worstMs = 0;
    double p99Ms = 0;  // nearest rank: 99 % of the frames took at most this long
    double meanMs = 0;
    size_t overBudget = 0;  // frames that took longer than the budget
};

class FrameTimes {
public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    size_t count() const { return samples_.size(); }
    const std::vector<double>& samples() const { return samples_; }

    // Every recorded frame against a budget in milliseconds.
    FrameTimeSummary summary(double budgetMs = 16.0) const {
        FrameTimeSummary result;
        result.frames = samples_.size();
        if (samples_.empty()) return result;
        std::vector<double> sorted = samples_;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
        result.worstMs = sorted.back();
        result.p99Ms = sorted[std::max<size_t>(rank, 1) - 1];
        double total = 0;
        for (double sample : sorted) {
            total += sample;
            if (sample > budgetMs) ++result.overBudget;
        }
        result.meanMs = total / static_cast<double>(sorted.size());
        return result;
    }

private:
    std::vector<double> samples_;
};

// Milliseconds of wall time that `work` takes.
template <class Work>
double millisecondsOf(Work&& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace engine
