// The delivery room's costs, headless on the real renderer:
//  - DeliveryRoomBuild: building the room (scene, rig with its two skeletons, furniture) and its first
//    drawn frame (ms);
//  - DeliveryRoomBornFrame: one frame (update + draw) once the baby is born, with both skeletons
//    playing, the cry looping and the button pulsing, in µs and as a share of the 16.7 ms budget;
//    gpu_idle:1 waits for the GPU's frame before outside the timed part, gpu_idle:0 does not.
#include <benchmark/benchmark.h>

#include "GameBench.h"
#include "GameGlobals.h"
#include "Phase3_OperationRoomView.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/platform/Renderer.h"

namespace {

struct DrawnHarness {
    DrawnHarness() : harness(options()) {
        harness.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
        harness.engine().sceneManager().setRenderBackend(engine::Renderer::create({}));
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
    gamebench::FrameMeter meter(
        scenes, state.range(0) != 0 ? gamebench::BeforeFrame::GpuIdle : gamebench::BeforeFrame::Nothing);
    for (auto _ : state) {
        meter.step(state);
    }
    meter.report(state);
}
BENCHMARK(BM_DeliveryRoomBornFrame)->ArgName("gpu_idle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
