// The launcher's --scene NAME [--at N]: after launch, the game goes straight to the named scene
// (Classes/SceneStart.h) and, for the birth care at task N, does the tasks before it by touch, frame by
// frame without drawing, until the scene waits for task N. Those frames are part of the run (the trace
// shows them); their touches go straight to the game and are not recorded, since a replay of the run
// starts in the same scene the same way.
// Depends on: the game's scene start and care touches, the engine (context, scene manager, input).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Context;
}

namespace marevelle::desktop {

// Nothing when the scene can be started at that step, else what is wrong with the two (one line).
std::optional<std::string> sceneStartProblem(const std::string& name, uint32_t at);
// Runs the scene once launch has run (sceneStartProblem found nothing); false (logged) when the tasks
// before N could not be done.
bool startInScene(engine::Context& context, const std::string& name, uint32_t at);

}  // namespace marevelle::desktop
