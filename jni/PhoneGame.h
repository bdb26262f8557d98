// The game as a phone runs it: the platform glue's half of the library. The app's Java shell makes a
// render thread and calls in from it: surface created (the context and the game are made on that
// thread), one call per frame, pause, resume, the back key, touches, destroy. A call that arrives on
// another thread is queued and runs on the render thread before its next frame, as the shell's surface
// view queues its events; a call before the surface is ready or after destroy is logged and dropped.
// Depends on: the engine (context, input delivery, scene manager, renderer); the start hook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputRecording.h"

namespace engine {
class Context;
}

struct PhoneGameSettings {
    std::string assetsDirectory;
    std::string dataDirectory;
    std::string traceFile;  // empty: no trace file
    std::string language;   // empty: the device's
    uint64_t seed = 0;      // 0: a seed from the system
    int width = 1024;       // the surface in pixels
    int height = 768;
    bool draw = false;  // false: no surface to draw on; the frames run and nothing is drawn
};

// What plays besides the player (a test build's autoplay); asked before every frame.
class PhoneFrameDriver {
public:
    virtual ~PhoneFrameDriver() = default;
    virtual void beforeFrame() = 0;
    // True once the run it drives may end.
    virtual bool finished() const = 0;
};
using PhoneInputSink = std::function<void(const engine::InputEvent&)>;
using PhoneFrameDriverFactory =
    std::function<std::unique_ptr<PhoneFrameDriver>(engine::Context&, PhoneInputSink)>;

namespace phone {

// Render thread: makes the context and the game and launches it; false (logged) when it cannot start
// or a game is running already.
bool surfaceCreated(const PhoneGameSettings& settings);
// Render thread: runs what was queued, then one frame; false once there is no game or its driver has
// finished (the shell may then end).
bool drawFrame();
// The activity's pause: the game goes to the background and its store is on disk when this returns;
// false when the store could not be written or no game runs.
bool pause();
void resume();
void backKey();
// A finger: `phase` 0 down, 1 moved, 2 up, 3 cancelled; at (x, y) surface pixels, origin top left.
void touch(int phase, float x, float y);
// Ends the game and its context; the store is flushed first.
void destroy();

// True from a surface made to destroy.
bool running();

// Runs `call` on the render thread: now when this is the render thread, else before the next frame.
// False, with nothing done, when no game runs (`what` names the call in the log line).
bool onRenderThread(const char* what, std::function<void()> call);

// The driver a test build adds to every game started from now on (empty: none).
void setFrameDriverFactory(PhoneFrameDriverFactory factory);

}  // namespace phone
