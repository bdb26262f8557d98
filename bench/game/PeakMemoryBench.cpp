// Peak memory of the whole story drawn headless, beside the floor: the launcher plays the story
// (`marevelle --headless --autoplay --seed 7`, a fresh data directory) as a new process, then the bare
// SDL program (bare_first_frame: the same offscreen EGL surface and GLES2 renderer) draws as many
// frames; the peak resident size of each comes from wait4. About three minutes on a quiet machine.
//   build-rel/bench/game/bench_game --benchmark_filter=PeakMemory
// Counters: "peak_mb" (the launcher), "bare_peak_mb" (the floor), "game_share_mb" (the difference;
// goal <= 40), "frames" (drawn by each).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

// The frame count from the launcher's "--frame-stats" summary, 0 when it is not there.
long framesOf(const std::string& output) {
    const char* kSummary = "launcher: frame times: ";
    const size_t at = output.rfind(kSummary);
    long frames = 0;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "launcher: frame times: %ld frames", &frames) != 1)
        return 0;
    return frames;
}

void BM_PeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        std::string folder = (std::filesystem::temp_directory_path() / "marevelle-memory-XXXXXX").string();
        if (!::mkdtemp(folder.data())) {
            state.SkipWithError("cannot make a data directory");
            break;
        }
        const bench::ChildRun ours = bench::runChild({MAREVELLE_LAUNCHER, "--headless", "--autoplay",
                                                      "--seed", "7", "--frame-stats", "--data-dir", folder},
                                                     "autoplay: the baby sleeps");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        const long frames = framesOf(ours.output);
        if (!ours.ok || frames <= 0) {
            state.SkipWithError("the launcher did not play the story to its end");
            break;
        }
        const bench::ChildRun bare = bench::runChild(
            {MAREVELLE_BARE_FIRST_FRAME, "--frames", std::to_string(frames)}, "bare: first frame finished");
        if (!bare.ok) {
            state.SkipWithError("the bare program did not draw its frames");
            break;
        }
        state.SetIterationTime(ours.secondsToLine);
        state.counters["peak_mb"] = static_cast<double>(ours.peakResidentKb) / 1024.0;
        state.counters["bare_peak_mb"] = static_cast<double>(bare.peakResidentKb) / 1024.0;
        state.counters["game_share_mb"] =
            static_cast<double>(ours.peakResidentKb - bare.peakResidentKb) / 1024.0;
        state.counters["frames"] = static_cast<double>(frames);
    }
}
BENCHMARK(BM_PeakMemory)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
