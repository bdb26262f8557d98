// The frame-time histogram of a headless playthrough, as far as the story plays: from launch, the taps
// of kStory at their times, then kTailSeconds more, every frame drawn on the real renderer and timed
// (the engine's part, to the draw submission).
//   build-rel/bench/game/bench_game --benchmark_filter=Playthrough
// Counters: "all_worst_ms", "all_p99_ms", "all_over_16ms", "all_frames", "seconds" of game time, and
// "scenes": how many scenes took over (the splash, the title, the telephone scene, ...).
// As story scenes land, add their taps to kStory (design points; a tap is down and up in one frame).
#include <algorithm>
#include <iterator>

#include "GameBench.h"
#include "engine/director/SceneManager.h"
#include "engine/log/TraceKinds.h"

namespace {

struct StoryTap {
    double atSeconds;  // game time since launch
    engine::Vec2 point;
    const char* what;
};

const StoryTap kStory[] = {
    {11.0, {396, 480}, "title screen: play, once its menu is ready"},
    {18.0, {215, 299}, "telephone scene: the telephone, once the thought bubble has grown"},
};
constexpr double kTailSeconds = 15.0;

void BM_PlaythroughFrames(benchmark::State& state) {
    engine::FrameTimes frames;
    size_t scenes = 0;
    const double endSeconds = std::prev(std::end(kStory))->atSeconds + kTailSeconds;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<gamebench::LaunchedGame>();
        if (!game->ready(state)) return;
        state.ResumeTiming();
        const StoryTap* next = std::begin(kStory);
        while (game->harness().time() < endSeconds) {
            if (next != std::end(kStory) && game->harness().time() + 1e-9 >= next->atSeconds) {
                game->harness().tap(next->point);
                ++next;
            }
            frames.add(game->step().engineMs);
        }
        state.PauseTiming();
        scenes = game->harness().trace().count(engine::trace::kSceneReplaced());
        game.reset();
        state.ResumeTiming();
    }
    gamebench::reportHistogram(state, frames, "all_");
    state.counters["seconds"] = endSeconds;
    state.counters["scenes"] = static_cast<double>(scenes);
}
BENCHMARK(BM_PlaythroughFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
