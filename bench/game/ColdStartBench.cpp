// Cold start as a player sees it: each iteration starts the launcher as a new process
// (`marevelle --headless --frames 1`, a data directory of its own kept across the runs, so every run
// after the first is an ordinary later launch) and times from the spawn to the launcher's log line
// "launcher: first frame finished" (the first frame drawn and finished by the GPU). Exec, library loading,
// the GL driver, the renderer, the start hook and the first draw are all inside.
//   build-rel/bench/game/bench_game --benchmark_filter=ColdStart
// Counter "start_to_first_frame_ms": the mean over the runs (the time column is the same figure).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kFirstFrameLine = "launcher: first frame finished";

// Reads the child's log until the line shows up; false when the log ends first.
bool waitForLine(int fd, const std::string& wanted) {
    std::string seen;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(wanted) != std::string::npos) return true;
        if (seen.size() > 4 * wanted.size()) seen.erase(0, seen.size() - wanted.size());
    }
}

// Spawns the launcher and returns the seconds to its first finished frame (negative on failure).
double startOnce(const std::string& dataDirectory) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> arguments{MAREVELLE_LAUNCHER, "--headless", "--frames", "1",
                                       "--data-dir",       dataDirectory};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const auto begin = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, MAREVELLE_LAUNCHER, &actions, nullptr, argv.data(), environ);
    const auto end = [&] {
        ::close(pipeFds[1]);
        const bool seen = spawned == 0 && waitForLine(pipeFds[0], kFirstFrameLine);
        const auto at = std::chrono::steady_clock::now();
        ::close(pipeFds[0]);
        return seen ? std::optional(at) : std::nullopt;
    }();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0) ::waitpid(child, &status, 0);
    if (!end || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(*end - begin).count();
}

void BM_ColdStart(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "marevelle-coldstart-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a data directory");
        return;
    }
    if (startOnce(folder) < 0) {  // the first launch of an install, and the page cache warmed
        state.SkipWithError("the launcher did not reach its first frame");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double seconds = startOnce(folder);
        if (seconds < 0) {
            state.SkipWithError("the launcher did not reach its first frame");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["start_to_first_frame_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
