// The desktop launcher: makes the engine context, the SDL window or headless frame, feeds mouse and
// keys in as touches and the back key, drives the frame loop and writes the requested frames.
// Depends on: the engine, desktop/LauncherOptions.
#pragma once

#include "LauncherOptions.h"

namespace engine {
class Application;
}

namespace marevelle::desktop {

// Makes the game's application object (null when there is no game yet: the demo scene runs).
using ApplicationFactory = engine::Application* (*)();

// Runs until the time or frame limit, the window closes, or the application gives up; the exit code.
int runLauncher(const LauncherOptions& options, ApplicationFactory factory);

}  // namespace marevelle::desktop
