// The game's own costs, headless on the real renderer (Release build):
//   build-rel/bench/game/bench_game
// Every benchmark sets up its own state (GameBench.h), so one run alone gives its full-run figure.
//  - StartUpSteps: in one process, the steps of a start after the first: making the renderer, the
//    start hook's launch (store, strings, splash build), the first frame drawn and finished (ms);
//  - MainScreenIntroFrame: one frame of the title screen during its intro: "engine_us" is the frame
//    loop up to the draw submission, "frame_us" adds the GPU finishing the frame; "budget_percent" is
//    the full frame against 16.7 ms; "triangles" what the last frame drew;
//  - SplashAndIntroFrames: every frame from launch through the splash and the title's intro (7.7 s),
//    the engine's part of each: worst frame, 99th percentile, frames over 16 ms ("all_"), the same for
//    the intro after the title's first frame ("intro_"), and the three scene-change frames on their
//    own: the splash's first, the one that builds the title, the title's first (ms, mean of the runs).
// ColdStartBench.cpp times whole processes.
#include "GameBench.h"
#include "Main_Screen.h"
#include "MarevelleMain.h"
#include "engine/director/Application.h"
#include "engine/director/SceneManager.h"
#include "engine/platform/Renderer.h"

namespace {

using gamebench::FrameCost;
using gamebench::LaunchedGame;

using gamebench::kFrameBudgetMicroseconds;
constexpr int kIntroFrames = 372;  // the title's intro ends at about 6.2 s
constexpr int kSplashFrames = 90;  // the splash hands over after 1.5 s
constexpr int kSplashAndIntroFrames = kSplashFrames + kIntroFrames;

void BM_StartUpSteps(benchmark::State& state) {
    engine::FrameTimes renderer, launch, firstFrame;
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = gamebench::makeGameHarness();
        state.ResumeTiming();
        engine::SceneManager& scenes = harness->engine().sceneManager();
        engine::Renderer* backend = nullptr;
        renderer.add(engine::millisecondsOf([&] {
            auto made = engine::Renderer::create(engine::Renderer::Options{});
            backend = made.get();
            scenes.setRenderBackend(std::move(made));
        }));
        if (!backend) {
            state.SkipWithError("no headless renderer");
            return;
        }
        std::unique_ptr<engine::Application> app;
        launch.add(engine::millisecondsOf([&] {
            app.reset(marevelle_app_init(nullptr));
            app->initGLContextAttrs();
            app->applicationDidFinishLaunching();
        }));
        firstFrame.add(engine::millisecondsOf([&] {
            harness->advanceFrames(1);
            backend->finish();
        }));
        state.PauseTiming();
        harness.reset();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["renderer_ms"] = renderer.summary().meanMs;
    state.counters["launch_ms"] = launch.summary().meanMs;
    state.counters["first_frame_ms"] = firstFrame.summary().meanMs;
}
BENCHMARK(BM_StartUpSteps)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MainScreenIntroFrame(benchmark::State& state) {
    LaunchedGame game;
    if (!game.ready(state)) return;
    engine::SceneManager& scenes = game.scenes();
    game.show(Main_Screen::createScene());
    uint64_t startFrame = scenes.getTotalFrames();
    engine::FrameTimes engineTimes, fullTimes;
    for (auto _ : state) {
        if (scenes.getTotalFrames() - startFrame > kIntroFrames) {
            state.PauseTiming();
            game.show(Main_Screen::createScene());
            startFrame = scenes.getTotalFrames();
            state.ResumeTiming();
        }
        const FrameCost cost = game.step();
        engineTimes.add(cost.engineMs);
        fullTimes.add(cost.fullMs);
    }
    gamebench::reportMeanFrame(state, engineTimes, fullTimes);
    // What is drawn, so that a run alone can be seen to draw the very scene of a full run.
    state.counters["triangles"] = static_cast<double>(scenes.drawList().indices().size() / 3);
    state.counters["budget_percent"] = 100.0 * 1000.0 * fullTimes.summary().meanMs / kFrameBudgetMicroseconds;
}
BENCHMARK(BM_MainScreenIntroFrame)->Unit(benchmark::kMicrosecond);

void BM_SplashAndIntroFrames(benchmark::State& state) {
    engine::FrameTimes all, splashFirst, titleBuild, titleFirst, intro;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<LaunchedGame>();
        if (!game->ready(state)) return;
        state.ResumeTiming();
        for (int frame = 0; frame < kSplashAndIntroFrames; ++frame) {
            const double ms = game->step().engineMs;
            all.add(ms);
            if (frame == 0) splashFirst.add(ms);
            if (frame == kSplashFrames - 1) titleBuild.add(ms);  // the splash's timer builds the title
            if (frame == kSplashFrames) titleFirst.add(ms);      // its first frame on screen
            if (frame > kSplashFrames) intro.add(ms);
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    gamebench::reportHistogram(state, all, "all_");
    gamebench::reportHistogram(state, intro, "intro_");
    state.counters["splash_first_ms"] = splashFirst.summary().meanMs;
    state.counters["title_build_ms"] = titleBuild.summary().meanMs;
    state.counters["title_first_ms"] = titleFirst.summary().meanMs;
}
BENCHMARK(BM_SplashAndIntroFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
