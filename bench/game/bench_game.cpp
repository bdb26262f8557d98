// The game's own costs, headless on the real renderer:
//  - StartToFirstFrame: from the native start hook to the first drawn frame of the splash (ms);
//  - MainScreenIntroFrame: one frame (update + draw) of the title screen during its intro, in µs and as
//    a share of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Main_Screen.h"
#include "MarevelleMain.h"
#include "engine/director/Application.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/SdlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetMicroseconds = 1e6 / 60.0;

engine::testing::Harness::Options drawnFrames() {
    engine::testing::Harness::Options options;
    options.drawing = true;
    return options;
}

void installRenderer(engine::testing::Harness& harness) {
    engine::SdlRenderer::Options backend;
    harness.engine().sceneManager().setRenderBackend(engine::SdlRenderer::create(backend));
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = std::make_unique<engine::testing::Harness>(drawnFrames());
        installRenderer(*harness);
        state.ResumeTiming();
        std::unique_ptr<engine::Application> app(marevelle_app_init(nullptr));
        app->applicationDidFinishLaunching();
        harness->advanceFrames(1);
        state.PauseTiming();
        harness.reset();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MainScreenIntroFrame(benchmark::State& state) {
    engine::testing::Harness harness(drawnFrames());
    installRenderer(harness);
    engine::SceneManager& scenes = harness.engine().sceneManager();
    auto restart = [&] {
        scenes.replaceScene(Main_Screen::createScene());
        harness.advanceFrames(2);
    };
    restart();
    uint64_t startFrame = scenes.getTotalFrames();
    Clock::duration spent{};
    uint64_t frames = 0;
    for (auto _ : state) {
        if (scenes.getTotalFrames() - startFrame > 360) {  // the intro ends at about 6.2 s
            state.PauseTiming();
            restart();
            startFrame = scenes.getTotalFrames();
            state.ResumeTiming();
        }
        const auto begin = Clock::now();
        scenes.mainLoop(engine::testing::Harness::kFrame);
        spent += Clock::now() - begin;
        ++frames;
    }
    const double micros =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(frames);
    state.counters["us_per_frame"] = micros;
    state.counters["budget_percent"] = 100.0 * micros / kFrameBudgetMicroseconds;
}
BENCHMARK(BM_MainScreenIntroFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
