// The first two story scenes, headless:
//  - <Scene>Frame: engine CPU of one frame (actions, timers, skeletons, and the visit that fills the
//    draw list; no render backend, so nothing is submitted), in µs and as a share of the 16.7 ms frame;
//  - <Scene>Build: building the scene from cold caches (every picture, skeleton and atlas loaded), ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "GameBench.h"
#include "GameGlobals.h"
#include "Phase1_TelephoneView.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/harness/Harness.h"
#include "ivra_hospital_outer.h"

namespace {

std::unique_ptr<engine::testing::Harness> storyHarness() {
    engine::testing::Harness::Options options;
    options.drawing = true;  // the visit into the draw list, without a backend
    auto harness = std::make_unique<engine::testing::Harness>(options);
    harness->engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
    scaleX = 0.82f;
    return harness;
}

// Frames of the scene from its start, rebuilt after `sceneFrames` (before it would leave).
template <class SceneClass>
void sceneFrames(benchmark::State& state, uint64_t sceneFrames) {
    auto harness = storyHarness();
    engine::SceneManager& scenes = harness->engine().sceneManager();
    auto restart = [&] {
        scenes.replaceScene(SceneClass::createScene());
        harness->advanceFrames(2);
    };
    restart();
    uint64_t startFrame = scenes.getTotalFrames();
    gamebench::FrameMeter meter(scenes);
    for (auto _ : state) {
        if (scenes.getTotalFrames() - startFrame > sceneFrames) {
            state.PauseTiming();
            restart();
            startFrame = scenes.getTotalFrames();
            state.ResumeTiming();
        }
        meter.step(state);
    }
    meter.report(state);
}

template <class SceneClass>
void sceneBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = storyHarness();
        state.ResumeTiming();
        engine::Scene* scene = SceneClass::createScene();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        harness.reset();
        state.ResumeTiming();
    }
}

// The telephone scene through the pain and the grown bubble (8 s, no tap).
void BM_TelephoneViewFrame(benchmark::State& state) {
    sceneFrames<Phase1_TelephoneView>(state, 480);
}
BENCHMARK(BM_TelephoneViewFrame)->Unit(benchmark::kMicrosecond);

// The hospital arrival up to just before it fades out (6.9 s).
void BM_HospitalOuterFrame(benchmark::State& state) {
    sceneFrames<ivra_hospital_outer>(state, 414);
}
BENCHMARK(BM_HospitalOuterFrame)->Unit(benchmark::kMicrosecond);

void BM_TelephoneViewBuild(benchmark::State& state) {
    sceneBuild<Phase1_TelephoneView>(state);
}
BENCHMARK(BM_TelephoneViewBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HospitalOuterBuild(benchmark::State& state) {
    sceneBuild<ivra_hospital_outer>(state);
}
BENCHMARK(BM_HospitalOuterBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
