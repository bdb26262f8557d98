// Shared set-up of the game's benchmarks (bench_game). Every benchmark builds its own state from these
// helpers, so a benchmark run alone (--benchmark_filter) gives the figure it gives in a full run.
// A new file in bench/game only adds its BENCHMARK registrations; bench_game.cpp holds the main.
// Depends on: the game's start hook, the engine harness and the SDL renderer.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/FrameTimes.h"
#include "engine/harness/Harness.h"

namespace engine {
class Application;
class Scene;
class SceneManager;
class Renderer;
}  // namespace engine

namespace gamebench {

// One frame's share of a second at 60 frames per second, in µs.
inline constexpr double kFrameBudgetMicroseconds = 1e6 / 60.0;

// What one frame cost, in milliseconds of wall time.
struct FrameCost {
    double engineMs = 0;  // the frame loop up to and including the draw submission
    double fullMs = 0;    // that plus waiting until the GPU has finished the frame
};

// A fresh harness that draws every frame, with the app package's assets and no design resolution yet
// (the game's launch sets it); no renderer installed.
std::unique_ptr<engine::testing::Harness> makeGameHarness();

// A fresh headless engine that draws every frame on the real renderer (offscreen EGL), with the game
// launched the way the start hook does it: globals, stored keys, string table, and the splash running.
class LaunchedGame {
public:
    LaunchedGame();
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    // False (after SkipWithError) when no renderer could be made or the launch logged an error (a
    // missing asset, say); the figures would not be the game's then.
    bool ready(benchmark::State& state) const;
    engine::testing::Harness& harness() { return *harness_; }
    engine::SceneManager& scenes();
    // Replaces the running scene and steps the two frames it takes to take over.
    void show(engine::Scene* scene);
    // One frame of 1/60 s, timed.
    FrameCost step();

private:
    std::unique_ptr<engine::testing::Harness> harness_;
    engine::Renderer* renderer_ = nullptr;  // owned by the scene manager
    std::unique_ptr<engine::Application> app_;
};

// What a frame meter does before each frame, outside its clocks and the benchmark's timing.
enum class BeforeFrame {
    Nothing,
    // Waits until the GPU has finished the frame before, so the frame's engine part runs while the GPU
    // (llvmpipe, on every core here) is idle, as beside a phone's GPU, which takes no CPU core.
    GpuIdle,
    // Writes a buffer larger than the last-level cache, so the frame starts with cold caches, as it does
    // after a submission and the driver's work on the same core.
    ColdCaches,
};

// Frames of 1/60 s stepped one at a time and timed; reported as means per frame:
//   "us_per_frame"   the whole frame loop's wall time, "budget_percent" its share of the 16.7 ms budget;
//   the frame in three: "engine_cpu_us" (the frame thread's CPU time for update, visit, the draw list:
//   everything up to the submission; without a render backend, the whole frame's CPU time),
//   "submit_cpu_us" (its CPU time handing the batches to the GPU and flushing them to the driver) and
//   "gpu_wait_us" (wall time waiting for the GPU to finish the frame before); CPU time, so that a
//   loaded machine's time slicing stays out of the first two; "draw_calls", "vertices" and
//   "vertex_bytes" uploaded, as the renderer counts them; "allocs_per_frame", the heap allocations the
//   frame thread made.
class FrameMeter {
public:
    explicit FrameMeter(engine::SceneManager& scenes, BeforeFrame before = BeforeFrame::Nothing);
    void step(benchmark::State& state);
    void report(benchmark::State& state) const;

private:
    void prepare(benchmark::State& state);

    engine::SceneManager& scenes_;
    BeforeFrame before_;
    std::vector<uint8_t> coldBuffer_;
    uint8_t coldFill_ = 0;
    double totalMs_ = 0;
    double engineCpuMs_ = 0;
    double submitMs_ = 0;
    double gpuWaitMs_ = 0;
    uint64_t drawCalls_ = 0;
    uint64_t vertices_ = 0;
    uint64_t vertexBytes_ = 0;
    uint64_t frames_ = 0;
    uint64_t allocations_ = 0;
};

// The two frame figures as counters: "<prefix>engine_us" and "<prefix>frame_us" (mean per frame).
void reportMeanFrame(benchmark::State& state, const engine::FrameTimes& engine,
                     const engine::FrameTimes& full, const std::string& prefix = "");
// A whole run's histogram as counters: worst, 99th percentile (ms) and frames over 16 ms.
void reportHistogram(benchmark::State& state, const engine::FrameTimes& frames, const std::string& prefix);

}  // namespace gamebench
