/*
 * Runs a table of steps against the harness's trace and words the report of the first row that
 * fails. The step builders at the end return closures, so nothing happens until runRows calls them
 * in order; each answers with an empty string or a reason, to which runRows adds the row number
 * and the trace. Rows share the timeline's origin, cursor, used lines and bindings: peek finds a
 * line, take also consumes it and moves the cursor, and countAfterCursor only counts. Time passes
 * only through the harness, in whole frames.
 */
#include "engine/harness/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine::testing {

namespace {

// Time comparisons allow for the rounding of summed frame steps.
constexpr double kSlack = 1e-6;
constexpr size_t kReportedLines = 40;

// Four significant digits keep reports short: 0.516667 is written as 0.5167 s.
std::string seconds(double t) {
    return formatString("%.4g s", t);
}

// Rows test the pattern before they read the trace, so a mistyped pattern is reported as such and
// not as a line that was never traced.
std::string badPattern(const TracePattern& pattern) {
    return "the pattern \"" + pattern.text() + "\" is not a trace line: " + pattern.error();
}

}  // namespace

Timeline::Timeline(Harness& harness) : harness_(harness) {
    restartClock();
}

double Timeline::now() const {
    return harness_.time() - origin_;
}

// Bindings survive a restart, so a name bound earlier must still have the same value in later
// rows.
void Timeline::restartClock() {
    origin_ = harness_.time();
    cursor_ = harness_.trace().lines().size();
    used_.clear();
}

// Without the slack, a sum of frame steps that ends a hair below t would cost one frame more.
void Timeline::advanceTo(double t) {
    while (now() < t - kSlack) harness_.advanceFrames(1);
}

void Timeline::syncWithTrace() {
    // A test that cleared the trace starts the reading over.
    if (cursor_ > harness_.trace().lines().size()) {
        // The used entries are indexes into the lines that were cleared, so they must go together
        // with the cursor.
        cursor_ = 0;
        used_.clear();
    }
}

// Returns the earliest unused match. The pointer leads into the trace's own vector, so use it
// before another frame is stepped, as new lines may move the storage. Calling it again is
// harmless: names bound by the first call equal themselves in the second.
const TraceLine* Timeline::peek(const TracePattern& pattern) {
    syncWithTrace();
    const std::vector<TraceLine>& lines = harness_.trace().lines();
    for (size_t i = cursor_; i < lines.size(); ++i) {
        if (std::find(used_.begin(), used_.end(), i) != used_.end()) continue;
        if (pattern.matches(lines[i], &bindings_)) return &lines[i];
    }
    return nullptr;
}

const TraceLine* Timeline::take(const TracePattern& pattern) {
    const TraceLine* line = peek(pattern);
    if (!line) return nullptr;
    const std::vector<TraceLine>& lines = harness_.trace().lines();
    const auto index = static_cast<size_t>(line - lines.data());
    size_t frameStart = index;
    while (frameStart > cursor_ && lines[frameStart - 1].frame == line->frame) --frameStart;
    if (frameStart != cursor_) {
        // Indexes before the new cursor can be dropped because peek no longer looks there.
        std::erase_if(used_, [&](size_t used) { return used < frameStart; });
        cursor_ = frameStart;
    }
    used_.push_back(index);
    return line;
}

// Used lines are counted too: a line just taken by expect still counts in a following none while
// the cursor stands at its frame.
size_t Timeline::countAfterCursor(const TracePattern& pattern, double before) const {
    const std::vector<TraceLine>& lines = harness_.trace().lines();
    size_t n = 0;
    for (size_t i = std::min(cursor_, lines.size()); i < lines.size(); ++i) {
        // A line traced exactly at the bound is not before it, and the slack keeps rounding from
        // changing that. The default bound is infinity, which lets all lines through.
        if (sceneTime(lines[i]) >= before - kSlack) continue;
        // A fresh copy for each line, so a name first bound by one line does not restrict the
        // next.
        TraceBindings scratch = bindings_;
        n += pattern.matches(lines[i], &scratch) ? 1 : 0;
    }
    return n;
}

std::string Timeline::bound(const std::string& name) const {
    const auto it = bindings_.find(name);
    return it == bindings_.end() ? std::string() : it->second;
}

std::string Timeline::traceAfterCursor() const {
    const std::vector<TraceLine>& lines = harness_.trace().lines();
    std::string out = formatString("  scene time now %.4f s; the trace after the cursor:\n", now());
    const size_t from = std::min(cursor_, lines.size());
    for (size_t i = from; i < lines.size() && i < from + kReportedLines; ++i) {
        out += formatString("  %9.4f  ", sceneTime(lines[i])) + lines[i].text() + "\n";
    }
    // With 45 lines after the cursor, 40 are printed and this adds that 5 more follow.
    if (lines.size() > from + kReportedLines)
        out += formatString("  ... %zu lines more\n", lines.size() - from - kReportedLines);
    return out;
}

// A copy of the prefix: an included table passes rowPrefix_, which this changes.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
std::string Timeline::runRows(const Steps& steps, std::string prefix) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string row = prefix + std::to_string(i + 1);
        // While row 2 runs the prefix is "2.", so a table it includes calls run and numbers its
        // rows 2.1, 2.2 and so on. It is put back before the result is looked at, so a failure
        // leaves it ready for another run.
        rowPrefix_ = row + ".";
        std::string failure = steps[i].run(*this);
        rowPrefix_ = prefix;
        if (failure.empty()) continue;
        // A failure inside an included table is already reported in full.
        if (failure.starts_with("row ")) return failure;
        return "row " + row + " " + steps[i].what + ": " + failure + "\n" + traceAfterCursor();
    }
    return {};
}

std::string Timeline::run(const Steps& steps) {
    return runRows(steps, rowPrefix_);
}

namespace steps {

namespace {

// Wraps an action that has no result into a row that always passes.
Step input(std::string what, std::function<void(Harness&)> feed) {
    return {std::move(what), [feed = std::move(feed)](Timeline& timeline) {
                feed(timeline.harness());
                return std::string();
            }};
}

std::string point(Vec2 p) {
    return formatString("(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
}

}  // namespace

Step advanceTo(double t) {
    return {"advance to " + seconds(t), [t](Timeline& timeline) {
                timeline.advanceTo(t);
                return std::string();
            }};
}

Step advance(double s) {
    return input("advance " + seconds(s), [s](Harness& harness) { harness.advance(s); });
}

Step frames(int count) {
    return input(formatString("advance %d frames", count), [count](Harness& h) { h.advanceFrames(count); });
}

// The first unused match decides, even if it came too early: at(0.7, p) with p traced at 0.5 s
// fails although a later match might fit. A line already in the trace is accepted without
// stepping, so the row can end slightly before t. The pattern is captured by copy because the row
// outlives the call.
Step at(double t, const TracePattern& pattern, double within) {
    return {"at " + seconds(t) + " expect " + pattern.text(), [=](Timeline& timeline) -> std::string {
                if (!pattern.valid()) return badPattern(pattern);
                while (!timeline.peek(pattern) && timeline.now() < t + within - kSlack)
                    timeline.harness().advanceFrames(1);
                const TraceLine* line = timeline.take(pattern);
                if (!line) return "not traced by " + seconds(t + within);
                const double when = timeline.sceneTime(*line);
                if (std::fabs(when - t) > within + kSlack)
                    return "traced at " + seconds(when) + " (" + line->text() + ")";
                return {};
            }};
}

// If scene time is already past t, the inner row runs at once. Its failure text is returned
// unchanged.
Step at(double t, Step row) {
    return {"at " + seconds(t) + " " + row.what, [t, run = std::move(row.run)](Timeline& timeline) {
                timeline.advanceTo(t);
                return run(timeline);
            }};
}

Step expect(const TracePattern& pattern) {
    return {"expect " + pattern.text(), [=](Timeline& timeline) -> std::string {
                if (!pattern.valid()) return badPattern(pattern);
                return timeline.take(pattern) ? std::string() : std::string("not traced");
            }};
}

// The limit counts from the moment the row starts, not from scene time 0, and there is no earliest
// time.
Step waitFor(const TracePattern& pattern, double limitSeconds) {
    return {"wait up to " + seconds(limitSeconds) + " for " + pattern.text(),
            [=](Timeline& timeline) -> std::string {
                if (!pattern.valid()) return badPattern(pattern);
                const bool seen = timeline.harness().advanceUntil(
                    [&] { return timeline.peek(pattern) != nullptr; }, limitSeconds);
                if (!seen) return "not traced in " + seconds(limitSeconds);
                // The wait only peeked, so the line still has to be used up here.
                timeline.take(pattern);
                return {};
            }};
}

Step none(const TracePattern& pattern) {
    return {"expect none of " + pattern.text(), [=](Timeline& timeline) -> std::string {
                if (!pattern.valid()) return badPattern(pattern);
                const size_t n = timeline.countAfterCursor(pattern);
                return n == 0 ? std::string() : formatString("traced %zu times", n);
            }};
}

Step noneBefore(double t, const TracePattern& pattern) {
    return {"expect none of " + pattern.text() + " before " + seconds(t),
            [=](Timeline& timeline) -> std::string {
                if (!pattern.valid()) return badPattern(pattern);
                // Advancing first makes sure the whole span up to t has been traced before the
                // count.
                timeline.advanceTo(t);
                const size_t n = timeline.countAfterCursor(pattern, t);
                return n == 0 ? std::string() : formatString("traced %zu times", n);
            }};
}

Step tap(Vec2 p) {
    return input("tap " + point(p), [p](Harness& harness) { harness.tap(p); });
}
Step touchDown(Vec2 p) {
    return input("touch down " + point(p), [p](Harness& harness) { harness.touchDown(p); });
}
Step touchMove(Vec2 p) {
    return input("touch move " + point(p), [p](Harness& harness) { harness.touchMove(p); });
}
Step touchUp(Vec2 p) {
    return input("touch up " + point(p), [p](Harness& harness) { harness.touchUp(p); });
}
Step drag(std::vector<Vec2> path, bool release) {
    std::string what = "drag";
    // The label has to be built before the path is moved into the closure below.
    for (Vec2 p : path) what += " " + point(p);
    return input(std::move(what), [path = std::move(path), release](Harness& h) { h.drag(path, release); });
}
Step backKey() {
    return input("back key", [](Harness& harness) { harness.backKey(); });
}
Step background() {
    return input("background", [](Harness& harness) { harness.background(); });
}
Step foreground() {
    return input("foreground", [](Harness& harness) { harness.foreground(); });
}

Step act(std::string what, std::function<void()> action) {
    return input(std::move(what), [action = std::move(action)](Harness&) { action(); });
}

// The condition is evaluated when its row runs, not when the table is built, so it should capture
// changing state by reference.
Step check(const std::string& what, std::function<bool()> holds) {
    return {"check " + what, [holds = std::move(holds)](Timeline&) {
                return holds() ? std::string() : std::string("does not hold");
            }};
}

// The text given here does not appear when an inner row fails, as that row's own report is passed
// up as it is.
Step include(std::string what, Steps rows) {
    return {std::move(what), [rows = std::move(rows)](Timeline& timeline) {
                return timeline.run(rows);  // numbered under this row
            }};
}

Step restartClock() {
    return {"scene time 0 here", [](Timeline& timeline) {
                timeline.restartClock();
                return std::string();
            }};
}

}  // namespace steps

}  // namespace engine::testing
