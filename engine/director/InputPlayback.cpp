// Depends on: input (dispatcher, recording), director (application, scene manager), the engine context.
#include "engine/director/InputPlayback.h"

#include "engine/context/Context.h"
#include "engine/director/Application.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

namespace {

// A registered application decides for itself what leaving and returning mean; the scene manager
// is paused or resumed directly only when there is none.
void setBackground(bool background) {
    if (Application* app = Application::getInstance()) {
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    } else if (background) {
        context().sceneManager().pause();
    } else {
        context().sceneManager().resume();
    }
}

}  // namespace

// Needs a current context for every kind of event, shell callbacks included, because context()
// aborts without one.
void deliverInput(const InputEvent& event, const ShellCallbackHandler& shell) {
    EventDispatcher& events = context().events();
    switch (event.kind) {
        case InputKind::TouchBegan:
            events.touchBegan(event.view);
            break;
        case InputKind::TouchMoved:
            events.touchMoved(event.view);
            break;
        case InputKind::TouchEnded:
            events.touchEnded(event.view);
            break;
        case InputKind::TouchCancelled:
            events.touchCancelled();
            break;
        case InputKind::KeyPressed:
            events.keyPressed(event.key);
            break;
        case InputKind::KeyReleased:
            events.keyReleased(event.key);
            break;
        case InputKind::Background:
            setBackground(true);
            break;
        case InputKind::Foreground:
            setBackground(false);
            break;
        case InputKind::ShellCallback:
            // Calling an empty std::function throws, so the handler is tested first.
            if (shell) shell(event.name, event.argument);
            break;
    }
}

// Events must be sorted by frame, since the loop stops at the first one not yet due. With frames
// 0, 2, 2, 5 and framesDone 2, three are delivered and next_ rests at 3. The index moves on before
// each delivery, so a handler that calls back in does not get the same event twice.
void InputPlayer::deliverDue(uint64_t framesDone, const ShellCallbackHandler& shell) {
    while (next_ < events_.size() && events_[next_].frame <= framesDone)
        deliverInput(events_[next_++], shell);
}

}  // namespace engine
