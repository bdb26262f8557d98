// The engine's message box. With an SDL window open it is a modal box over that window (the call
// returns when the player closes it); without one (headless, tests) it is only a line in the log.
// Either way it writes the log line "message box: <title>: <text>" and traces
// "message box title=\"...\" text=\"...\"", which is how tests see it.
// Depends on: log, the engine context (trace), SDL2.
#pragma once

#include <string_view>

namespace engine {

void showMessageBox(std::string_view title, std::string_view text);

}  // namespace engine
