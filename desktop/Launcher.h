// The desktop launcher: makes the engine context, the platform's window or headless surface, feeds the
// window's events in (mouse as touches, keys), drives the frame loop and writes the requested frames.
// Depends on: the engine, desktop/LauncherOptions.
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
