// Cold start as a player sees it, beside the floor: each iteration starts the launcher as a new process
// (`marevelle --headless --frames 1`, a data directory of its own kept across the runs, so every run
// after the first is an ordinary later launch) and times from the spawn to its log line
// "launcher: first frame finished" (the first frame drawn and finished by the GPU); then it starts the
// bare SDL program (bare_first_frame: the same offscreen EGL surface and GLES2 renderer, one textured
// frame into a 1024 x 768 target, one pixel read back) the same way. The two alternate, so that the
// machine's load falls on both alike. Exec, library loading, the GL driver, the renderer, the start hook
// and the first draw are all inside.
//   build-rel/bench/game/bench_game --benchmark_filter=ColdStart
// Counters (medians of the 11 runs; the time column is the launcher's mean):
//   "start_to_first_frame_ms", "bare_to_first_frame_ms", "ratio" (ours / bare; goal <= 1.15)
//   "page_faults", "bare_page_faults"   minor page faults of the whole run (wait4)
//   "kernel_ms", "bare_kernel_ms"       system time of the whole run
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

constexpr const char* kFirstFrameLine = "launcher: first frame finished";
constexpr const char* kBareFirstFrameLine = "bare: first frame finished";

struct Figures {
    std::vector<double> ms, faults, kernelMs;
    void add(const bench::ChildRun& run) {
        ms.push_back(1000.0 * run.secondsToLine);
        faults.push_back(static_cast<double>(run.minorFaults));
        kernelMs.push_back(1000.0 * run.kernelSeconds);
    }
};

void BM_ColdStart(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "marevelle-coldstart-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a data directory");
        return;
    }
    const std::vector<std::string> ours{MAREVELLE_LAUNCHER, "--headless", "--frames", "1",
                                        "--data-dir",       folder};
    const std::vector<std::string> bare{MAREVELLE_BARE_FIRST_FRAME};
    // The first launch of an install, and the page cache warmed for both.
    if (!bench::runChild(ours, kFirstFrameLine).ok || !bench::runChild(bare, kBareFirstFrameLine).ok) {
        state.SkipWithError("the launcher or the bare program did not reach its first frame");
        return;
    }
    Figures launcher, floor;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild(ours, kFirstFrameLine);
        const bench::ChildRun bareRun = bench::runChild(bare, kBareFirstFrameLine);
        if (!run.ok || !bareRun.ok) {
            state.SkipWithError("the launcher or the bare program did not reach its first frame");
            break;
        }
        state.SetIterationTime(run.secondsToLine);
        launcher.add(run);
        floor.add(bareRun);
    }
    const double oursMs = bench::median(launcher.ms);
    const double bareMs = bench::median(floor.ms);
    state.counters["start_to_first_frame_ms"] = oursMs;
    state.counters["bare_to_first_frame_ms"] = bareMs;
    state.counters["ratio"] = bareMs > 0 ? oursMs / bareMs : 0;
    state.counters["page_faults"] = bench::median(launcher.faults);
    state.counters["bare_page_faults"] = bench::median(floor.faults);
    state.counters["kernel_ms"] = bench::median(launcher.kernelMs);
    state.counters["bare_kernel_ms"] = bench::median(floor.kernelMs);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
