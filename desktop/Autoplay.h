// The game playing itself, the way a child would: it looks at the screen, waits until something asks
// to be touched, and touches it. It taps the buttons a child taps (play, Enter) once they have come to
// rest; it follows the tutorial hints, pressing where the sliding hand points or on a ring shown alone
// (and, when nothing comes along, on the next thing near the hand or the ring the next time), carrying
// whatever comes along with the finger to the pulsing ring and rubbing it about there until the task
// is done; and it stops when the baby sleeps. It finds everything from what is on screen (the running
// scene's nodes, their pictures and world boxes, the hint overlays' hand and ring) and from the trace
// (which scene runs, which task is done), never from the scenes' code or their coordinates, and it
// touches only through the sink it is given, as a player's touches arrive (so --record records it).
// Deterministic: it counts frames, never wall time, and uses no random source.
// Depends on: the engine (context, scene graph, trace, input events), the hint overlay's type.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/InputRecording.h"

namespace engine {
class Context;
class Node;
}  // namespace engine

class HintAnimation;

namespace marevelle::desktop {

class Autoplay {
public:
    // Receives every touch, in device pixels, at the moment it is made (before the frame it belongs to).
    using Sink = std::function<void(const engine::InputEvent&)>;

    // Pacing in frames of 1/60 s: slow enough for a parent to follow.
    struct Pace {
        int settle = 20;     // a button must have stood still this long before it is tapped
        int look = 30;       // pause before each gesture
        int rest = 45;       // pause after each gesture
        float speed = 9;     // design points the finger travels per frame when it carries something
        float rubStep = 14;  // spacing of the rubbing pattern over the tool's box
        int feelMoves = 3;   // small moves after a press to feel whether something comes along
    };

    // Turns the context's trace capture on (it reads the trace).
    Autoplay(engine::Context& context, Sink sink);
    Autoplay(engine::Context& context, Sink sink, Pace pace);

    // Once before each frame: looks at the screen and makes the next touch, if one is due.
    void beforeFrame();
    // True once the baby sleeps (the last task is done and the sleep music loops).
    bool finished() const { return finished_; }
    // Game time with no scene change and no task done after which the autoplay gives up (the story
    // never goes a tenth of it: a package so damaged that nothing can be played would run for ever).
    static constexpr uint64_t kPatienceFrames = 180 * 60;
    // True once it has given up (logged once, with the scene and the tasks done); it touches no more.
    bool gaveUp() const { return gaveUp_; }
    // Gestures made so far (taps and drags), for the log.
    int gestures() const { return gestures_; }
    // No finger on the screen: the autoplay can be paused here without leaving a touch open.
    bool idle() const { return phase_ == Phase::Look || phase_ == Phase::Rest || phase_ == Phase::WatchHand; }

private:
    enum class Phase { Look, WatchHand, Press, Feel, Carry, Rub, Release, Rest };

    // What is seen of one node this frame.
    struct Seen {
        engine::Node* node = nullptr;
        engine::Rect box;       // world box
        engine::Vec2 position;  // world position of its anchor (unmoved by its own turns and pulses)
    };

    void readTrace();
    void resetGesture();
    void look();
    void watchHand();
    void feel();
    void carry();
    void rub();
    void release();

    engine::Node* runningRoot() const;
    std::vector<Seen> touchables() const;
    std::vector<HintAnimation*> hints() const;
    std::optional<engine::Vec2> buttonToTap();
    std::optional<engine::Vec2> ringPoint(const HintAnimation* hint) const;
    bool handShowing(const HintAnimation* hint) const;
    // What a hand that slid from `start` to `end` (its world positions) asks to be pressed, leaving out
    // what its earlier presses missed.
    std::optional<Seen> pointedAt(engine::Vec2 start, engine::Vec2 end) const;
    // What a ring at `ring` marks: the smallest box under it, else the nearest, leaving out what earlier
    // presses missed.
    std::optional<Seen> ringMarks(engine::Vec2 ring) const;
    // What `guess` finds for the hint, its earlier misses left out; when every guess has missed, the
    // misses are forgotten and it begins again with the first.
    std::optional<Seen> nextGuess(const HintAnimation* hint,
                                  const std::function<std::optional<Seen>()>& guess);
    // What is on screen that the presses for the hint followed now have not yet missed.
    std::vector<Seen> untried() const;
    // The smallest of `seen` whose box holds the point.
    static std::optional<Seen> smallestUnder(const std::vector<Seen>& seen, engine::Vec2 point);
    bool missed(const engine::Node* node) const;
    // The one of `seen` whose box's middle comes nearest the line from `from` on along `direction` for
    // `reach`, when nearer than `within`; the boxes around `from` (what the hand lies on) do not count.
    static std::optional<Seen> nearestTo(const std::vector<Seen>& seen, engine::Vec2 from,
                                         engine::Vec2 direction, float reach, float within);
    void forgetMisses();
    // The ring the carried node should go to: a showing ring away from where the press was.
    std::optional<engine::Vec2> carryTarget() const;
    bool onScreen(engine::Vec2 point) const;

    void touch(engine::InputKind kind, engine::Vec2 design);
    // One log line per step of a gesture ("autoplay: frame 693 Main_Screen: tap at (396, 452)").
    void note(const char* what, engine::Vec2 at) const;
    void wait(int frames) { waitFrames_ = frames; }

    engine::Context& context_;
    Sink sink_;
    Pace pace_;
    size_t traceCursor_ = 0;
    std::string scene_;
    uint64_t tasksDone_ = 0;
    bool lastStepDone_ = false;
    bool sleepMusic_ = false;
    bool finished_ = false;
    bool gaveUp_ = false;
    uint64_t framesWithoutProgress_ = 0;
    int gestures_ = 0;

    Phase phase_ = Phase::Look;
    int waitFrames_ = 0;
    int phaseFrames_ = 0;
    // A button being watched until it stands still.
    engine::Node* button_ = nullptr;
    engine::Vec2 buttonAt_;
    int buttonStill_ = 0;
    std::vector<engine::Node*> tapped_;  // buttons tapped in this scene: each is tapped once
    // The hand being watched: where its slide starts and ends, once seen whole.
    HintAnimation* watched_ = nullptr;
    bool handWasShowing_ = false;
    std::optional<engine::Vec2> slideStart_;
    std::optional<engine::Vec2> slideEnd_;
    // What the hand's or ring's press went for, and what the presses for one hint went for in vain
    // (nothing came along and no task was done): its next press goes for the next thing it may mean.
    // Forgotten once a task is done, another hint is followed or the scene changes.
    const engine::Node* pressedNode_ = nullptr;
    const HintAnimation* missedFor_ = nullptr;
    std::vector<const engine::Node*> missed_;
    // The gesture under way.
    engine::Vec2 finger_;
    engine::Vec2 lastFinger_;
    engine::Vec2 pressedAt_;
    uint64_t tasksAtPress_ = 0;
    std::vector<Seen> beforeMove_;
    engine::Node* held_ = nullptr;
    std::optional<engine::Vec2> carryingTo_;  // the last ring seen while carrying
    engine::Vec2 target_;
    engine::Vec2 fingerAtTarget_;
    std::vector<engine::Vec2> rubPath_;  // offsets of the target within the tool's box
    size_t rubIndex_ = 0;
    int rubRounds_ = 0;
};

}  // namespace marevelle::desktop
