// The desktop launcher: makes the engine context, the platform's window or headless surface and the game,
// hands the frame loop (desktop/FrameLoop.h) the drivers the options ask for, and finishes the requested
// outputs as the drivers judge the run.
// Depends on: the engine, desktop/LauncherOptions, the frame loop and its drivers.
#pragma once

#include "InputSession.h"
#include "LauncherOptions.h"

namespace engine {
class Application;
}

namespace marevelle::desktop {

// Makes the game's application object.
using ApplicationFactory = engine::Application* (*)();

// Runs until the time or frame limit, the window closes, or the application gives up; the exit code.
// The shell hooks let --record and --replay reach the Java shell's callbacks.
int runLauncher(const LauncherOptions& options, ApplicationFactory factory, ShellHooks shell = {});

}  // namespace marevelle::desktop
