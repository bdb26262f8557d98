// A scene's timeline test as a table of steps, run on the harness against the trace:
//
//     using namespace engine::testing::steps;
//     Steps reachTitle() { return {advanceTo(9.0), expect("game title shown")}; }  // a shared part
//
//     Timeline timeline(harness);                     // scene time 0 is now
//     EXPECT_EQ(timeline.run({
//         at(0.5, trace::kMusicStart(R"(file="MAIN SCREEN.mp3" loop=true)")),
//         at(0.5, trace::kEffectStart(R"(id=$siren file="ambulance entry.mp3")")),
//         at(2.5, trace::kEffectStop("id=$siren by=stop")),     // the same id as the start above
//         noneBefore(6.2, trace::kEffectStart("file=Marevelle.mp3")),
//         include("reach the title", reachTitle()),
//         at(9.0, tap({396, 480})),
//         expect(trace::kInputOff()),
//         waitFor(trace::kSceneReplaced("scene=Phase1_TelephoneView"), 2.0),
//     }), "");
//
// Rules, kept by every row:
// - Times are scene seconds: game time since the timeline's origin (its construction, restartClock).
//   Time only moves in whole frames of 1/60 s; rows that advance never step back.
// - Trace rows read the trace after a cursor. A row that finds a line moves the cursor to that line's
//   frame and uses the line up: the next row may find a line of the same frame in any order, but never
//   one from an earlier frame, and never the same line twice. So consecutive rows check order.
// - Patterns are trace lines (TraceEvent.h): kind words begin the kind, fields must be present and
//   equal, `*` takes any value, `$name` binds on first use and must be equal after.
// - run() stops at the first row that fails and reports "row N <row>: <why>" with the trace after the
//   cursor; "" when every row passed. Rows of an included table are numbered "N.M".
// Depends on: harness/Harness, log/Trace.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/harness/Harness.h"
#include "engine/log/Trace.h"

namespace engine::testing {

class Timeline;

// One row: what it does (for the report) and the doing, which returns "" or why it failed.
struct Step {
    std::string what;
    std::function<std::string(Timeline&)> run;
};
using Steps = std::vector<Step>;

class Timeline {
public:
    // Scene time 0 is the harness's time now; the cursor starts after the lines traced so far.
    explicit Timeline(Harness& harness);
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    Harness& harness() { return harness_; }
    // Runs the rows in order; "" when all passed, else the report of the first that failed. Called from
    // a row, the rows are numbered under it.
    std::string run(const Steps& steps);

    // Scene time now, and of a traced line.
    double now() const;
    double sceneTime(const TraceLine& line) const { return line.time - origin_; }
    // Scene time 0 is now, and the cursor moves after every line traced so far (a new scene starts).
    void restartClock();
    // Scene time 0 is the game time given (seconds); the cursor stays.
    void setOrigin(double gameTime) { origin_ = gameTime; }
    // Steps whole frames until scene time reaches t; nothing when it has already.
    void advanceTo(double t);

    // The first line after the cursor that matches and is not used up, or null; binds `$names`.
    const TraceLine* peek(const TracePattern& pattern);
    // As peek, and uses the line up and moves the cursor to its frame.
    const TraceLine* take(const TracePattern& pattern);
    // Lines after the cursor, traced before scene time `before`, that match (bindings are not changed).
    size_t countAfterCursor(const TracePattern& pattern,
                            double before = std::numeric_limits<double>::infinity()) const;
    // A value bound by `$name` in an earlier pattern, or "".
    std::string bound(const std::string& name) const;

private:
    std::string runRows(const Steps& steps, std::string prefix);
    std::string traceAfterCursor() const;
    void syncWithTrace();

    Harness& harness_;
    double origin_ = 0;
    size_t cursor_ = 0;         // first line rows may look at
    std::vector<size_t> used_;  // lines at or after the cursor already found
    TraceBindings bindings_;
    std::string rowPrefix_;  // "N." while row N runs, for the rows it includes
};

// The rows of a step table.
namespace steps {

// Steps whole frames until scene time t, or for a number of seconds or frames.
Step advanceTo(double t);
Step advance(double seconds);
Step frames(int count);
// A line that matches is traced at scene time t, give or take `within` seconds (one frame unless
// given); advances until it is traced or that time has passed.
Step at(double t, const TracePattern& pattern, double within = Harness::kFrame);
// Advances to scene time t, then runs the row: at(5.1, tap(p)), at(3.6, check(...)).
Step at(double t, Step row);
// A line that matches has been traced already (after the cursor); nothing advances.
Step expect(const TracePattern& pattern);
// Advances until a line that matches is traced, at most limitSeconds.
Step waitFor(const TracePattern& pattern, double limitSeconds);
// No line after the cursor matches, now.
Step none(const TracePattern& pattern);
// Advances to scene time t; no line after the cursor traced before t matches.
Step noneBefore(double t, const TracePattern& pattern);

// Input in design points; taps and touches step no frame, drag steps one per further point.
Step tap(Vec2 point);
Step touchDown(Vec2 point);
Step touchMove(Vec2 point);
Step touchUp(Vec2 point);
Step drag(std::vector<Vec2> path, bool release = true);
Step backKey();
Step background();
Step foreground();

// Anything else the test does, and state it checks (true: holds).
Step act(std::string what, std::function<void()> action);
Step check(const std::string& what, std::function<bool()> holds);
// A shared part of a timeline (a sub-scenario), run as rows of this table.
Step include(std::string what, Steps rows);
// Scene time 0 is now (see Timeline::restartClock).
Step restartClock();

}  // namespace steps

}  // namespace engine::testing
