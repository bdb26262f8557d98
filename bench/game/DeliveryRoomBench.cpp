// The delivery room's costs, headless on the real renderer:
//  - DeliveryRoomBuild: building the room (scene, rig with its two skeletons, furniture) and its first
//    drawn frame (ms);
//  - DeliveryRoomBornFrame: one frame (update + draw) once the baby is born, with both skeletons
//    playing, the cry looping and the button pulsing, in µs and as a share of the 16.7 ms budget.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GameGlobals.h"
#include "Phase3_OperationRoomView.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/SdlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMicroseconds = 1e6 / 60.0;

struct DrawnHarness {
    DrawnHarness() : harness(options()) {
        harness.engine().files().setSearchPaths({MARVELLE_ASSETS_DIR});
        harness.engine().sceneManager().setRenderBackend(engine::SdlRenderer::create({}));
        scaleX = 0.82f;
    }
    static engine::testing::Harness::Options options() {
        engine::testing::Harness::Options o;
        o.drawing = true;
        return o;
    }
    engine::testing::Harness harness;
};

void BM_DeliveryRoomBuild(benchmark::State& state) {
    DrawnHarness drawn;
    engine::SceneManager& scenes = drawn.harness.engine().sceneManager();
    for (auto _ : state) {
        scenes.replaceScene(Phase3_OperationRoomView::createScene());
        drawn.harness.advanceFrames(1);
    }
}
BENCHMARK(BM_DeliveryRoomBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeliveryRoomBornFrame(benchmark::State& state) {
    DrawnHarness drawn;
    engine::SceneManager& scenes = drawn.harness.engine().sceneManager();
    scenes.replaceScene(Phase3_OperationRoomView::createScene());
    drawn.harness.advance(17.0);
    Clock::duration spent{};
    uint64_t frames = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        scenes.mainLoop(engine::testing::Harness::kFrame);
        spent += Clock::now() - begin;
        ++frames;
    }
    const double micros =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(frames);
    state.counters["us_per_frame"] = micros;
    state.counters["budget_percent"] = 100.0 * micros / kBudgetMicroseconds;
}
BENCHMARK(BM_DeliveryRoomBornFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
