// The desktop window's events: the left mouse button is the finger (window points become frame pixels,
// which differ on high-density screens), Escape, Backspace and the Android back key are the back key,
// a few more keys the game knows pass through, and losing the focus or being minimised sends the game
// to the background (once; regaining it brings it back).
// Depends on: platform/EventSource, SDL2 (in the .cpp).
#pragma once

#include <functional>

#include "engine/platform/EventSource.h"

struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;

namespace engine {

class SdlWindowEvents : public EventSource {
public:
    // The window (not owned; null in tests: points are then pixels), and how large its frame is in
    // pixels now.
    SdlWindowEvents(SDL_Window* window, std::function<Size()> frameSizeInPixels);

    void poll(EventSink& sink) override;
    // One event, as poll() hands each one it takes from SDL's queue.
    void handle(const SDL_Event& event, EventSink& sink);

private:
    void windowEvent(const SDL_WindowEvent& window, EventSink& sink);
    void setBackground(bool background, EventSink& sink);
    Vec2 toView(int x, int y) const;

    SDL_Window* window_;
    std::function<Size()> frameSizeInPixels_;
    bool mouseDown_ = false;
    bool background_ = false;
};

}  // namespace engine
