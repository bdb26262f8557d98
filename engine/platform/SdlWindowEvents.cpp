// Depends on: platform/SdlWindowEvents, SDL2.
#include "engine/platform/SdlWindowEvents.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Turns SDL's queued events into calls on an EventSink. poll() hands each event to handle(), which
// sorts it by type: mouse positions go through toView(), keys through keyFor(), and window events
// through windowEvent() and setBackground(). Two flags carry state from one event to the next:
// mouseDown_ lets motion through only between a left press and its release, and background_ drops
// repeated focus changes. Keys that map to KeyCode::None reach the sink neither as a press nor as
// a release.
KeyCode keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_RETURN:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_MENU:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

InputEvent inputEvent(InputKind kind, Vec2 view = {}, KeyCode key = KeyCode::None) {
    InputEvent event;
    event.kind = kind;
    event.view = view;
    event.key = key;
    return event;
}

}  // namespace

SdlWindowEvents::SdlWindowEvents(SDL_Window* window, std::function<Size()> frameSizeInPixels)
    : window_(window), frameSizeInPixels_(std::move(frameSizeInPixels)) {}

// Empties the queue without waiting, so a quiet frame returns at once. SDL_PollEvent also pumps
// the video driver, so this belongs on the thread that initialised SDL's video.
void SdlWindowEvents::poll(EventSink& sink) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, sink);
}

void SdlWindowEvents::handle(const SDL_Event& event, EventSink& sink) {
    switch (event.type) {
        case SDL_QUIT:
            sink.quitRequested();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                sink.input(inputEvent(InputKind::TouchBegan, toView(event.button.x, event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_)
                sink.input(inputEvent(InputKind::TouchMoved, toView(event.motion.x, event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not seen here is dropped, so a TouchEnded has a TouchBegan
            // before it.
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                sink.input(inputEvent(InputKind::TouchEnded, toView(event.button.x, event.button.y)));
            }
            break;
        case SDL_KEYDOWN:
            // SDL repeats key-downs while a key is held; only the first becomes a KeyPressed.
            if (!event.key.repeat) {
                if (const KeyCode key = keyFor(event.key.keysym.sym); key != KeyCode::None)
                    sink.input(inputEvent(InputKind::KeyPressed, {}, key));
            }
            break;
        case SDL_KEYUP:
            if (const KeyCode key = keyFor(event.key.keysym.sym); key != KeyCode::None)
                sink.input(inputEvent(InputKind::KeyReleased, {}, key));
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window, sink);
            break;
        default:
            break;
    }
}

void SdlWindowEvents::windowEvent(const SDL_WindowEvent& window, EventSink& sink) {
    switch (window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setBackground(true, sink);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setBackground(false, sink);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The event's own numbers are window points, so the size is asked for afresh in
            // pixels.
            sink.frameResized(frameSizeInPixels_());
            break;
        default:
            break;
    }
}

void SdlWindowEvents::setBackground(bool background, EventSink& sink) {
    // Minimising can bring a lost focus too; the second event finds the flag already set and sends
    // nothing. The flag starts false, so gaining the focus at start-up sends no Foreground.
    if (background == background_) return;
    background_ = background;
    sink.input(inputEvent(background ? InputKind::Background : InputKind::Foreground));
}

// Scales by frame pixels over window points: with a 2048 pixel wide frame in a 1024 point window,
// x = 100 becomes 200. y still grows downwards, as SDL gives it.
Vec2 SdlWindowEvents::toView(int x, int y) const {
    const Size pixels = frameSizeInPixels_();
    // Without a window (tests) points are pixels.
    int windowW = static_cast<int>(pixels.width), windowH = static_cast<int>(pixels.height);
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    // A window reported as 0 wide or high divides by 1 instead of by zero.
    return {static_cast<float>(x) * pixels.width / static_cast<float>(std::max(1, windowW)),
            static_cast<float>(y) * pixels.height / static_cast<float>(std::max(1, windowH))};
}

}  // namespace engine
