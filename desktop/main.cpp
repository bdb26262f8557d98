// The desktop executable `marevelle`: plays the game in a window, or headless for tests and CI.
// Depends on: desktop/Launcher.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "JavaShellHost.h"
#include "Launcher.h"
#include "MarevelleMain.h"
#include "ShellCallbacks.h"

int main(int argc, char** argv) {
    using namespace marevelle::desktop;
#if defined(__GLIBC__)
    // Pictures and sounds come and go with the scenes: a fixed threshold keeps every large buffer in a
    // mapping of its own that goes back to the system when freed (glibc's sliding threshold would move
    // them into the heap after the first free, where they stay resident).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    std::string error;
    auto options = parseLauncherOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "marevelle: %s\n%s", error.c_str(), launcherUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(launcherUsage().c_str(), stdout);
        return 0;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasDisplay = (display && *display) || (wayland && *wayland);
    if (!options->headless && !hasDisplay) {
        // No screen to open a window on: show that the game works by writing frames instead.
        options->headless = true;
        if (options->seconds <= 0 && options->frames == 0) options->seconds = 10;
        if (options->shotsDirectory.empty() && options->screenshot.empty())
            options->shotsDirectory = "marevelle-frames";
        std::fprintf(stderr,
                     "marevelle: no display; running headless for %.0f s of game time, frames in %s/\n",
                     options->seconds, options->shotsDirectory.c_str());
    }
    if (options->javaShell) {
        const std::string classPath =
            options->javaClassPath.empty() ? DefaultJavaShellClassPath() : options->javaClassPath;
        if (!StartJavaShell(classPath)) std::fprintf(stderr, "marevelle: the Java shell did not start\n");
    }
    // The same start hook the Android glue calls; the environment is not used.
    ShellHooks shell;
    shell.deliver = [](const std::string& name, const std::string& argument) {
        DeliverShellCallback(name, argument);
    };
    shell.observe = [](engine::ShellCallbackHandler observer) {
        SetShellCallbackObserver(std::move(observer));
    };
    return runLauncher(
        *options, [] { return marevelle_app_init(nullptr); }, std::move(shell));
}
