// Depends on: bench/game/GameBench, the game's start hook, engine harness, scene manager, SDL renderer.
#include "GameBench.h"

#include "MarevelleMain.h"
#include "engine/director/Application.h"
#include "engine/director/SceneManager.h"
#include "engine/render/SdlRenderer.h"

namespace gamebench {

namespace {

engine::testing::Harness::Options launchOptions() {
    engine::testing::Harness::Options options;
    options.drawing = true;
    options.designSize = {0, 0};  // the game sets it at launch, after reading the device frame
    return options;
}

}  // namespace

LaunchedGame::LaunchedGame() : harness_(std::make_unique<engine::testing::Harness>(launchOptions())) {
    auto renderer = engine::SdlRenderer::create(engine::SdlRenderer::Options{});
    if (!renderer) return;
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

bool LaunchedGame::ready(benchmark::State& state) const {
    if (renderer_) return true;
    state.SkipWithError("no headless renderer");
    return false;
}

engine::SceneManager& LaunchedGame::scenes() {
    return harness_->engine().sceneManager();
}

void LaunchedGame::show(engine::Scene* scene) {
    scenes().replaceScene(scene);
    harness_->advanceFrames(2);
    renderer_->finish();
}

FrameCost LaunchedGame::step() {
    FrameCost cost;
    cost.engineMs = engine::millisecondsOf([&] { scenes().mainLoop(engine::testing::Harness::kFrame); });
    cost.fullMs = cost.engineMs + engine::millisecondsOf([&] { renderer_->finish(); });
    return cost;
}

void reportMeanFrame(benchmark::State& state, const engine::FrameTimes& engine,
                     const engine::FrameTimes& full, const std::string& prefix) {
    state.counters[prefix + "engine_us"] = 1000.0 * engine.summary().meanMs;
    state.counters[prefix + "frame_us"] = 1000.0 * full.summary().meanMs;
}

void reportHistogram(benchmark::State& state, const engine::FrameTimes& frames, const std::string& prefix) {
    const engine::FrameTimeSummary summary = frames.summary(16.0);
    state.counters[prefix + "worst_ms"] = summary.worstMs;
    state.counters[prefix + "p99_ms"] = summary.p99Ms;
    state.counters[prefix + "over_16ms"] = static_cast<double>(summary.overBudget);
    state.counters[prefix + "frames"] = static_cast<double>(summary.frames);
}

}  // namespace gamebench
