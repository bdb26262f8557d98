// The launcher's frame loop: steps the engine a frame of 1/60 s at a time, drawing every frame or (with
// --no-draw) only those a driver saves and the last one when it is written, paced to the clock in a
// window; it stops when the window closes, a quit signal comes, the frame or time limit is reached, a
// driver is finished or one ends the run. Everything else a run does comes from its drivers.
// Depends on: the engine (context, scene manager, platform events, renderer), desktop/FrameDriver,
// desktop/LauncherOptions.
#pragma once

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "FrameDriver.h"
#include "LauncherOptions.h"
#include "engine/platform/EventSource.h"

namespace engine {
class Context;
class Renderer;
}  // namespace engine

namespace marevelle::desktop {

// While alive, SIGTERM, SIGINT and SIGHUP (the terminal closed) end the frame loop as closing the window
// does, so the store is flushed and the files are completed (the window layer's own handling reaches
// only the window's event queue). A signal the parent had set to be ignored stays ignored.
class QuitOnSignals {
public:
    QuitOnSignals();
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    // The signal that came (0: none).
    static int received();

private:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, 3> previous_{};
};

using Drivers = std::vector<std::unique_ptr<FrameDriver>>;

class FrameLoop : private engine::EventSink {
public:
    using InputSink = std::function<void(const engine::InputEvent&)>;

    // Made once the game has started: --frames and --seconds count from here (a scene's skipped tasks
    // come first). The window's input goes to `input`.
    FrameLoop(const LauncherOptions& options, engine::Context& context, engine::Renderer& renderer,
              engine::EventSource& events, InputSink input);

    // Runs frames until the run ends; the drivers are asked in their order.
    void run(const Drivers& drivers);

private:
    // Whether the run ends once the clock shows `frames` frames and `time` seconds.
    bool endsAt(const Drivers& drivers, uint64_t frames, double time) const;
    void pace();

    void input(const engine::InputEvent& event) override { input_(event); }
    void quitRequested() override { quit_ = true; }
    void frameResized(engine::Size pixels) override;

    engine::Context& context_;
    engine::Renderer& renderer_;
    engine::EventSource& events_;
    InputSink input_;
    const bool paced_;      // a window's frames keep to the clock; headless ones run as fast as they can
    const bool drawSaved_;  // --no-draw: only the frames saved are drawn
    const bool drawLast_;   // ... and the last one, for --screenshot
    const uint64_t frameLimit_;
    const double secondsLimit_;
    const uint64_t startFrame_;
    const double startTime_;
    bool quit_ = false;
    std::chrono::steady_clock::time_point nextFrameAt_;
};

}  // namespace marevelle::desktop
