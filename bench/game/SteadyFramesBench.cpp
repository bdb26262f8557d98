// The engine's own share of a frame, scene by scene: the game launched as the start hook does it and
// started in each scene as the launcher's --scene starts it, then frames of 1/60 s with the visit filling
// the draw list but no render backend, so each figure is actions, updates, timers, skeletons, particles
// and the visit, without submission or the GPU:
//  - SteadyFrame/<scene>: a stretch of the scene where nothing starts or ends (µs, allocations per
//    frame; a steady frame should allocate nothing);
//  - EngineShare/<frame>: the heaviest frames of bench_game (BirthCareBusiestFrame,
//    BirthCareRockingFrame, DeliveryRoomBornFrame) without their submission, each twice: with the
//    caches as the frame before left them (cold_caches:0) and cold (cold_caches:1), as the drawn frame
//    finds them after its submission and the driver's work.
// The scene is started again each time its stretch runs out, outside the timed part.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "BirthCarePlay.h"
#include "GameBench.h"
#include "GameGlobals.h"
#include "MarevelleMain.h"
#include "Phase3_OperationRoomView.h"
#include "SceneStart.h"
#include "engine/director/Application.h"
#include "engine/director/SceneManager.h"

namespace {

// The game launched on a harness that visits every frame and submits nothing.
class UndrawnGame {
public:
    UndrawnGame() : harness_(makeHarness()) {
        app_.reset(marevelle_app_init(nullptr));
        app_->initGLContextAttrs();
        app_->applicationDidFinishLaunching();
    }
    ~UndrawnGame() {
        harness_.reset();  // the scenes go before the application object
        app_.reset();
    }
    UndrawnGame(const UndrawnGame&) = delete;
    UndrawnGame& operator=(const UndrawnGame&) = delete;

    engine::testing::Harness& harness() { return *harness_; }
    engine::SceneManager& scenes() { return harness_->engine().sceneManager(); }

private:
    static std::unique_ptr<engine::testing::Harness> makeHarness() {
        engine::testing::Harness::Options options;
        options.drawing = true;       // the visit into the draw list, without a backend
        options.designSize = {0, 0};  // the game sets it at launch
        auto harness = std::make_unique<engine::testing::Harness>(options);
        harness->engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
        return harness;
    }

    std::unique_ptr<engine::testing::Harness> harness_;
    std::unique_ptr<engine::Application> app_;
};

// Steps `frames` frames per stretch, calling `restart` (untimed) before each stretch.
void meterStretches(benchmark::State& state, engine::SceneManager& scenes, uint64_t frames,
                    const std::function<void()>& restart,
                    gamebench::BeforeFrame before = gamebench::BeforeFrame::Nothing) {
    restart();
    uint64_t left = frames;
    gamebench::FrameMeter meter(scenes, before);
    for (auto _ : state) {
        if (left-- == 0) {
            state.PauseTiming();
            restart();
            left = frames;
            state.ResumeTiming();
        }
        meter.step(state);
    }
    meter.report(state);
}

// Frames of `scene` from `from` seconds after it takes over, for `seconds`.
void steadyFrame(benchmark::State& state, StartScene scene, double from, double seconds) {
    UndrawnGame game;
    engine::testing::Harness& harness = game.harness();
    meterStretches(state, game.scenes(), static_cast<uint64_t>(seconds * 60), [&] {
        RunStartScene(scene);
        harness.advanceFrames(1);
        OpenOverStartScene(scene);
        harness.advance(from);
    });
}

// Stretches chosen inside each scene's own timeline: after its entrance, before it leaves by itself.
struct Stretch {
    StartScene scene;
    double from;
    double seconds;
};
constexpr Stretch kStretches[] = {
    {StartScene::Splash, 0.3, 1.0},        {StartScene::Title, 7.0, 3.0},
    {StartScene::LanguagePopup, 7.0, 3.0}, {StartScene::SettingsPanel, 7.0, 3.0},
    {StartScene::Telephone, 5.0, 2.5},     {StartScene::Hospital, 3.0, 3.0},
    {StartScene::DeliveryRoom, 18.0, 3.0}, {StartScene::BirthCare, 4.0, 2.0},
};

const bool kSteadyFramesRegistered = [] {
    for (const Stretch& stretch : kStretches) {
        benchmark::RegisterBenchmark((std::string("SteadyFrame/") + StartSceneName(stretch.scene)).c_str(),
                                     [stretch](benchmark::State& state) {
                                         steadyFrame(state, stretch.scene, stretch.from, stretch.seconds);
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

// Frames per figure: each cold frame first writes a buffer larger than the cache (milliseconds), so the
// share counts frames rather than running for the benchmark's minimum time.
constexpr int64_t kShareFrames = 1200;

// cold_caches:1 starts each frame with cold caches (as after a submission), cold_caches:0 with the
// caches as the frame before left them.
gamebench::BeforeFrame cachesBefore(const benchmark::State& state) {
    return state.range(0) != 0 ? gamebench::BeforeFrame::ColdCaches : gamebench::BeforeFrame::Nothing;
}

// The birth care's heaviest frames, played with the tests' player as BirthCareBench plays them.
void careShare(benchmark::State& state, birthcare_test::Task task, double from, double seconds) {
    engine::testing::Harness::Options options;
    options.drawing = true;
    birthcare_test::Play play(options);
    meterStretches(
        state, play.harness.engine().sceneManager(), static_cast<uint64_t>(seconds * 60),
        [&] {
            play.start();
            play.advanceTo(3.5);
            play.doTasksUpTo(task);
            play.advance(from);
        },
        cachesBefore(state));
}
BENCHMARK_CAPTURE(careShare, busiest, birthcare_test::Task::Bed, 1.5, 2.0)
    ->Name("EngineShare/BirthCareBusiest")
    ->ArgName("cold_caches")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kShareFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(careShare, rocking, birthcare_test::Task::Rocking, 0.2, 2.5)
    ->Name("EngineShare/BirthCareRocking")
    ->ArgName("cold_caches")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kShareFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_DeliveryRoomBornShare(benchmark::State& state) {
    engine::testing::Harness::Options options;
    options.drawing = true;
    engine::testing::Harness harness(options);
    harness.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
    scaleX = 0.82f;
    engine::SceneManager& scenes = harness.engine().sceneManager();
    scenes.replaceScene(Phase3_OperationRoomView::createScene());
    harness.advance(17.0);
    gamebench::FrameMeter meter(scenes, cachesBefore(state));
    for (auto _ : state) meter.step(state);
    meter.report(state);
}
BENCHMARK(BM_DeliveryRoomBornShare)
    ->Name("EngineShare/DeliveryRoomBorn")
    ->ArgName("cold_caches")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kShareFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
