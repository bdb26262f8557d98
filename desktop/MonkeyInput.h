// A child at the screen: a seeded stream of random input (taps, drags, bursts of several fingers at
// once, long rubs, back keys and other keys, background and foreground cycles, the Java shell's
// callbacks with random text), and the watch that says when the game has failed under it.
// The monkey only makes events (in device pixels, as a player's input arrives); whoever drives the
// frames delivers them. The same seed and frame size give the same stream.
// Depends on: base (Math, Random), input (recording events), store (the file format), the context.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/input/InputRecording.h"

namespace engine {
class Context;
}

namespace marevelle::desktop {

class Monkey {
public:
    // A callback of the shell the monkey may make; with `text`, it passes random text.
    struct ShellCall {
        std::string name;
        bool text = false;
    };

    Monkey(uint64_t seed, engine::Size frameSize, std::vector<ShellCall> shellCalls);

    // The events to deliver before the next frame (often none, sometimes a burst).
    std::vector<engine::InputEvent> nextFrame();
    // Ends whatever is open (a finger down, the app in the background), so that someone else can take
    // over the screen; the events to deliver now.
    std::vector<engine::InputEvent> letGo();
    // Events made so far.
    uint64_t events() const { return events_; }
    bool inBackground() const { return background_; }

private:
    enum class Gesture { None, Drag, Rub };
    engine::Vec2 randomPoint();
    engine::Vec2 near(engine::Vec2 point, float radius);
    std::string randomText();
    void add(std::vector<engine::InputEvent>& out, engine::InputKind kind, engine::Vec2 at = {},
             engine::KeyCode key = engine::KeyCode::None);
    void startSomething(std::vector<engine::InputEvent>& out);
    void burst(std::vector<engine::InputEvent>& out);

    engine::Random random_;
    engine::Size frame_;
    std::vector<ShellCall> shellCalls_;
    uint64_t events_ = 0;
    // The one finger that stays down over frames.
    Gesture gesture_ = Gesture::None;
    int gestureFrames_ = 0;
    engine::Vec2 finger_, fingerTarget_;
    // The app in the background for so many frames more.
    bool background_ = false;
    int backgroundFrames_ = 0;
    int quietFrames_ = 0;
};

// What the monkey watches for after every frame: a frame whose engine work took too long, and input
// switched off for too long while the app is in front (game time: the game's own locks are timed in
// it; the background stops the clocks that would switch input back on).
class MonkeyWatch {
public:
    struct Limits {
        double slowFrameMs = 700;
        double inputOffSeconds = 10;
    };
    MonkeyWatch() = default;
    explicit MonkeyWatch(Limits limits) : limits_(limits) {}

    // After each frame of `seconds` game time; the failure, if this frame made one.
    std::optional<std::string> afterFrame(double engineMs, bool inputOn, bool background, double seconds);
    double worstFrameMs() const { return worstFrameMs_; }
    uint64_t framesOver() const { return framesOver_; }
    // The longest stretch with input off while in front, in seconds of game time.
    double longestInputOff() const { return longestOff_; }
    uint64_t stuckPeriods() const { return stuck_; }

private:
    Limits limits_;
    double worstFrameMs_ = 0;
    uint64_t framesOver_ = 0;
    double off_ = 0;
    double longestOff_ = 0;
    uint64_t stuck_ = 0;
    bool stuckReported_ = false;
};

// Flushes the context's store (when something is unflushed) and reads its file back: the reason it does not
// hold exactly what the store holds, or nothing when it does (or when the store keeps no file).
std::optional<std::string> storeReadBackFault(engine::Context& context);

}  // namespace marevelle::desktop
