// One thing a launcher run adds to the frame loop: the autoplay, the monkey, a replay and its watch,
// scripted taps, frame shots, the video, frame stats. Each reads its own options once, when it is made;
// the loop (desktop/FrameLoop.h) asks every driver the same four things, in the order they were given.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>

namespace marevelle::desktop {

// The frame about to be stepped, as its clock will read once it has run.
struct NextFrame {
    uint64_t frames = 0;  // frames stepped, this one included
    double time = 0;      // game seconds
    bool saved = false;   // a driver saves its picture (set by the driver; --no-draw draws no other)
};

// The frame just stepped.
struct FrameDone {
    double engineMs = 0;  // the engine's time for it
    double seconds = 0;   // the game time it stepped
};

// A driver's word on the run once the loop has ended.
struct Verdict {
    enum class Kind {
        Fine,
        OutputLost,  // a file it writes is incomplete: the other outputs are finished, exit status 1
        GaveUp,      // the run did not get where it should: `line` is logged after the outputs, exit 1
        Failed,      // a check broke (logged): exit status 3 at once, the outputs left as they are
    };
    Kind kind = Kind::Fine;
    std::string line;
};

class FrameDriver {
public:
    virtual ~FrameDriver() = default;

    // Before each frame, once the window's events are in.
    virtual void beforeFrame(NextFrame& /*next*/) {}
    // After each frame; false ends the run there (the driver keeps the reason for its verdict).
    virtual bool afterFrame(const FrameDone& /*frame*/) { return true; }
    // Whether the run is over for this driver once `frames` frames have been stepped. The loop asks it of
    // the frame to come as well (a last frame is drawn), so it must not change what the driver does.
    virtual bool finished(uint64_t /*frames*/) const { return false; }
    // Once, after the loop: logs the driver's figures and judges the run.
    virtual Verdict summary() { return {}; }
};

}  // namespace marevelle::desktop
