// Depends on: bench/game/GameBench, the game's start hook, engine harness, scene manager, SDL renderer.
#include "GameBench.h"

#include <cstring>

#include "AllocationCounter.h"
#include "MarevelleMain.h"
#include "engine/director/Application.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/platform/Renderer.h"

namespace gamebench {

std::unique_ptr<engine::testing::Harness> makeGameHarness() {
    engine::testing::Harness::Options options;
    options.drawing = true;
    options.designSize = {0, 0};  // the game sets it at launch, after reading the device frame
    auto harness = std::make_unique<engine::testing::Harness>(options);
    harness->engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
    return harness;
}

// Without a renderer the constructor stops before the game is launched, leaving renderer_ and app_
// null; ready() turns that into a skipped benchmark, so call it before show() or step(), which use
// renderer_ unchecked.
LaunchedGame::LaunchedGame() : harness_(makeGameHarness()) {
    auto renderer = engine::Renderer::create(engine::Renderer::Options{});
    if (!renderer) return;
    // The raw pointer is taken before the move hands ownership to the scene manager, and is valid
    // only as long as the manager keeps this backend.
    renderer_ = renderer.get();
    scenes().setRenderBackend(std::move(renderer));
    app_.reset(marevelle_app_init(nullptr));
    app_->initGLContextAttrs();
    app_->applicationDidFinishLaunching();
}

LaunchedGame::~LaunchedGame() {
    harness_.reset();  // the scenes go before the application object
    app_.reset();
}

// Scans the whole log the harness holds, so the first error line, whichever part of the launch
// wrote it, skips the benchmark with its message.
bool LaunchedGame::ready(benchmark::State& state) const {
    if (!renderer_) {
        state.SkipWithError("no headless renderer");
        return false;
    }
    // A figure of a game that cannot find its pictures would measure placeholders.
    for (const engine::LogLine& line : harness_->log().lines()) {
        if (line.priority == engine::LogPriority::Error) {
            state.SkipWithError(("the game logged an error at launch: " + line.message).c_str());
            return false;
        }
    }
    return true;
}

engine::SceneManager& LaunchedGame::scenes() {
    return harness_->engine().sceneManager();
}

void LaunchedGame::show(engine::Scene* scene) {
    scenes().replaceScene(scene);
    harness_->advanceFrames(2);
    // Waits for the GPU so that the first timed frame does not also pay for the two just drawn.
    renderer_->finish();
}

FrameCost LaunchedGame::step() {
    FrameCost cost;
    cost.engineMs = engine::millisecondsOf([&] { scenes().mainLoop(engine::testing::Harness::kFrame); });
    // The wait is timed separately and added: 3 ms in the frame loop and 5 ms in finish() give
    // engineMs 3 and fullMs 8.
    cost.fullMs = cost.engineMs + engine::millisecondsOf([&] { renderer_->finish(); });
    return cost;
}

namespace {
// Larger than the last-level cache of the machines the figures come from (32 MiB here).
constexpr size_t kColdBufferBytes = size_t{64} << 20;
}  // namespace

FrameMeter::FrameMeter(engine::SceneManager& scenes, BeforeFrame before) : scenes_(scenes), before_(before) {
    // Only the cold-cache mode pays for the 64 MiB; in the other modes the buffer stays empty.
    if (before_ == BeforeFrame::ColdCaches) coldBuffer_.resize(kColdBufferBytes);
}

// Returns before touching the timer in the Nothing mode, so PauseTiming and ResumeTiming add no
// overhead there.
void FrameMeter::prepare(benchmark::State& state) {
    if (before_ == BeforeFrame::Nothing) return;
    state.PauseTiming();
    if (before_ == BeforeFrame::GpuIdle) {
        if (auto* renderer = dynamic_cast<engine::Renderer*>(scenes_.renderBackend())) renderer->finish();
    } else {
        // The fill byte changes each time and wraps from 255 to 0; ClobberMemory then makes the
        // compiler treat the writes as observed, so they are not optimised away.
        std::memset(coldBuffer_.data(), ++coldFill_, coldBuffer_.size());
        benchmark::ClobberMemory();
    }
    state.ResumeTiming();
}

// The preparation comes first, ahead of the allocation scope and both clocks, so its work enters
// none of the totals. The counters are then read straight after the frame, before the renderer's
// statistics are gathered.
void FrameMeter::step(benchmark::State& state) {
    prepare(state);
    const benchalloc::AllocationScope allocations;
    const double cpuStart = engine::threadCpuMilliseconds();
    totalMs_ += engine::millisecondsOf([&] { scenes_.mainLoop(engine::testing::Harness::kFrame); });
    const double cpuMs = engine::threadCpuMilliseconds() - cpuStart;
    allocations_ += allocations.count();
    ++frames_;
    // The cast gives null both for no backend and for one of another type; the frame's whole CPU
    // time then counts as the engine's, and the draw figures stay at zero.
    const auto* renderer = dynamic_cast<const engine::Renderer*>(scenes_.renderBackend());
    if (!renderer) {
        engineCpuMs_ += cpuMs;
        return;
    }
    const engine::FrameStats& stats = renderer->lastFrameStats();
    // The engine's part is what remains of the thread's CPU time: 5 ms less 1 ms submitting and
    // 0.5 ms of CPU spent waiting leaves 3.5 ms. The wait is reported as wall time below, so the
    // three parts need not add up to us_per_frame.
    engineCpuMs_ += cpuMs - stats.submitCpuMs - stats.gpuWaitCpuMs;
    submitMs_ += stats.submitCpuMs;
    gpuWaitMs_ += stats.gpuWaitMs;
    drawCalls_ += stats.drawCalls;
    vertices_ += stats.vertices;
    vertexBytes_ += stats.vertexBytes;
}

void FrameMeter::report(benchmark::State& state) const {
    // With no frames stepped the divisor is 1, so the counters come out as 0 instead of NaN. For
    // 120 frames totalling 600 ms, the mean is 5000 µs, 30 percent of the budget.
    const double frames = frames_ == 0 ? 1.0 : static_cast<double>(frames_);
    const double micros = 1000.0 * totalMs_ / frames;
    state.counters["us_per_frame"] = micros;
    state.counters["budget_percent"] = 100.0 * micros / kFrameBudgetMicroseconds;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations_) / frames;
    state.counters["engine_cpu_us"] = 1000.0 * engineCpuMs_ / frames;
    state.counters["submit_cpu_us"] = 1000.0 * submitMs_ / frames;
    state.counters["gpu_wait_us"] = 1000.0 * gpuWaitMs_ / frames;
    state.counters["draw_calls"] = static_cast<double>(drawCalls_) / frames;
    state.counters["vertices"] = static_cast<double>(vertices_) / frames;
    state.counters["vertex_bytes"] = static_cast<double>(vertexBytes_) / frames;
}

void reportMeanFrame(benchmark::State& state, const engine::FrameTimes& engine,
                     const engine::FrameTimes& full, const std::string& prefix) {
    state.counters[prefix + "engine_us"] = 1000.0 * engine.summary().meanMs;
    state.counters[prefix + "frame_us"] = 1000.0 * full.summary().meanMs;
}

void reportHistogram(benchmark::State& state, const engine::FrameTimes& frames, const std::string& prefix) {
    // The limit is 16 ms, slightly under the 16.7 ms budget that budget_percent uses, so a 16.3 ms
    // frame counts as over here.
    const engine::FrameTimeSummary summary = frames.summary(16.0);
    state.counters[prefix + "worst_ms"] = summary.worstMs;
    state.counters[prefix + "p99_ms"] = summary.p99Ms;
    state.counters[prefix + "over_16ms"] = static_cast<double>(summary.overBudget);
    state.counters[prefix + "frames"] = static_cast<double>(summary.frames);
}

}  // namespace gamebench
