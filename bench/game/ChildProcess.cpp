/*
 * Runs a program to its end while listening to its stderr through a pipe, and turns what it saw
 * and the kernel's accounting into one result. The child is reaped only after the pipe reaches its
 * end, so the output is complete before the resource figures are read. A small median helper
 * condenses repeated figures.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace bench {

ChildRun runChild(const std::vector<std::string>& arguments, const std::string& line) {
    ChildRun run;
    int pipeFds[2];
    if (arguments.empty() || ::pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const auto begin = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    bool seen = false;
    // The loop ends only when every write end is closed, which is why the parent gives up its own
    // copy first.
    char buffer[4096];
    // Read to the end, so that the child never writes into a closed pipe.
    for (ssize_t n; spawned == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        // Starts one line length before the new bytes, so a line split between two reads is still
        // found: with 100 bytes held and a 30-byte line, the search begins at 70.
        const size_t searchFrom = run.output.size() > line.size() ? run.output.size() - line.size() : 0;
        run.output.append(buffer, static_cast<size_t>(n));
        if (!seen && run.output.find(line, searchFrom) != std::string::npos) {
            seen = true;
            run.secondsToLine =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
    }
    ::close(pipeFds[0]);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return run;
    run.peakResidentKb = usage.ru_maxrss;
    run.minorFaults = usage.ru_minflt;
    run.kernelSeconds =
        static_cast<double>(usage.ru_stime.tv_sec) + 1e-6 * static_cast<double>(usage.ru_stime.tv_usec);
    // A child ended by a signal fails WIFEXITED, even if the line was seen.
    run.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Takes a copy because it sorts: {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> figures) {
    if (figures.empty()) return 0;
    std::sort(figures.begin(), figures.end());
    const size_t middle = figures.size() / 2;
    return figures.size() % 2 ? figures[middle] : (figures[middle - 1] + figures[middle]) / 2;
}

}  // namespace bench
