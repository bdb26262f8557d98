// Depends on: the engine (context, scene manager).
#include "ScriptedTaps.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"

namespace marevelle::desktop {

// Turns each due tap into a touch down and up, fed to the input session before the frame; next_
// only moves forward, so no tap repeats.
ScriptedTaps::ScriptedTaps(const LauncherOptions& options, engine::Context& context, InputSession& input)
    : context_(context), input_(input), taps_(options.taps) {}

void ScriptedTaps::beforeFrame(NextFrame& /*next*/) {
    engine::SceneManager& scenes = context_.sceneManager();
    // The small tolerance lets a time that rounding left just short still count. Several due taps
    // go out together.
    while (next_ < taps_.size() && taps_[next_].time <= scenes.getGameTime() + 1e-9) {
        const ScriptedTap& tap = taps_[next_++];
        engine::InputEvent event;
        event.view = scenes.convertToView({tap.x, tap.y});
        event.kind = engine::InputKind::TouchBegan;
        input_.feed(event);
        event.kind = engine::InputKind::TouchEnded;
        input_.feed(event);
    }
}

}  // namespace marevelle::desktop
