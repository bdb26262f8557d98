// Where the frame loop's outside events come from: a desktop window's mouse, keys and window changes,
// a phone's touch and lifecycle callbacks, or nothing at all (a headless surface). The loop asks its
// source once a frame, before the frame, and the source hands over everything that happened since.
// Depends on: input (InputEvent), base (Size).
#pragma once

#include "engine/base/Math.h"
#include "engine/input/InputRecording.h"

namespace engine {

// What the loop does with the events, in the order they happened.
class EventSink {
public:
    virtual ~EventSink() = default;
    // Touches (view points in frame pixels), the keys the game knows, background and foreground.
    virtual void input(const InputEvent& event) = 0;
    // The player closed the window.
    virtual void quitRequested() = 0;
    // The frame now has this size in device pixels.
    virtual void frameResized(Size pixels) = 0;
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Hands every event since the last call to the sink.
    virtual void poll(EventSink& sink) = 0;
};

// A source with nothing to say: the headless surface's.
class NoEvents : public EventSource {
public:
    void poll(EventSink& /*sink*/) override {}
};

}  // namespace engine
