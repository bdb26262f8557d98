// The birth care scene's costs, headless on the real renderer:
//  - BirthCareBuild: building the scene and drawing its first frame, every texture, skeleton and
//    particle file loaded from the package (a fresh engine each time, so nothing is cached) (ms);
//  - BirthCareBusiestFrame: one frame (update + draw) in the scene's busiest moment: every hint built,
//    both skeletons playing, the bed's Zs, the mother's Zs, the small burst and the big burst going
//    (the second after the baby is put to bed), in µs and as a share of the 16.7 ms frame budget;
//  - BirthCareRockingFrame: the same while the baby is rocked (hearts rising, the arms and baby moving).
// Both frames run twice: gpu_idle:0 as the frame loop runs them, gpu_idle:1 with the GPU idle.
#include <benchmark/benchmark.h>

#include <memory>

#include "BirthCarePlay.h"
#include "GameBench.h"
#include "engine/director/SceneManager.h"
#include "engine/platform/Renderer.h"

namespace {

std::unique_ptr<birthcare_test::Play> drawnPlay() {
    engine::testing::Harness::Options options;
    options.drawing = true;
    auto play = std::make_unique<birthcare_test::Play>(options);
    play->harness.engine().sceneManager().setRenderBackend(engine::Renderer::create({}));
    return play;
}

void BM_BirthCareBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<birthcare_test::Play> play = drawnPlay();
        state.ResumeTiming();
        play->start();
        state.PauseTiming();
        play.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BirthCareBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

// gpu_idle:1 waits for the GPU's frame before outside the timed part, gpu_idle:0 does not (the GPU
// still rasterises the frame before while this one is built, as the frame loop runs).
gamebench::BeforeFrame gpuBefore(const benchmark::State& state) {
    return state.range(0) != 0 ? gamebench::BeforeFrame::GpuIdle : gamebench::BeforeFrame::Nothing;
}

// Frames from `from` seconds after the task for `seconds`, the scene played again when they run out.
void frameCost(benchmark::State& state, birthcare_test::Task task, double from, double seconds) {
    std::unique_ptr<birthcare_test::Play> play = drawnPlay();
    engine::SceneManager& scenes = play->harness.engine().sceneManager();
    auto replay = [&] {
        play->start();
        play->advanceTo(3.5);
        play->doTasksUpTo(task);
        play->advance(from);
    };
    replay();
    const auto frames = static_cast<uint64_t>(seconds * 60);
    uint64_t left = frames;
    gamebench::FrameMeter meter(scenes, gpuBefore(state));
    for (auto _ : state) {
        if (left-- == 0) {
            state.PauseTiming();
            replay();
            left = frames;
            state.ResumeTiming();
        }
        meter.step(state);
    }
    meter.report(state);
}

void BM_BirthCareBusiestFrame(benchmark::State& state) {
    frameCost(state, birthcare_test::Task::Bed, 1.5, 2.0);
}
BENCHMARK(BM_BirthCareBusiestFrame)->ArgName("gpu_idle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BirthCareRockingFrame(benchmark::State& state) {
    frameCost(state, birthcare_test::Task::Rocking, 0.2, 2.5);
}
BENCHMARK(BM_BirthCareRockingFrame)->ArgName("gpu_idle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
