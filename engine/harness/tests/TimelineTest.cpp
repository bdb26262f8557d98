// advanceUntil's limit, and the step-table runner over a scene that traces on a known timeline.
#include <gtest/gtest.h>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/harness/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using engine::testing::Timeline;
using namespace engine::testing::steps;

// One frame is the tolerance for times below, since lines are traced only on frame steps.
constexpr double kFrame = Harness::kFrame;

// Each case counts frames from its own fresh harness. A limit of 0.5 s allows 30 frames, and a
// limit of zero still tests the predicate once, so one that already holds succeeds.
TEST(AdvanceUntil, StopsOnTheFrameThePredicateHoldsOrAtTheLimit) {
    struct Case {
        int holdsAtFrame;  // frames stepped before it holds (-1: never)
        double limit;
        bool held;
        int framesStepped;
    };
    const Case cases[] = {
        {0, 1.0, true, 0},     // already true: no frame
        {10, 1.0, true, 10},   // exactly on the frame it turns true
        {60, 1.0, true, 60},   // on the last frame of the limit
        {61, 1.0, false, 60},  // one frame too late
        {-1, 0.5, false, 30}, {-1, 0.0, false, 0}, {0, 0.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "holds at " << c.holdsAtFrame << ", limit " << c.limit);
        Harness harness;
        const uint64_t start = harness.frame();
        const bool held = harness.advanceUntil(
            [&] {
                // The sign is tested first, because -1 cast to an unsigned type would become a
                // huge frame number.
                return c.holdsAtFrame >= 0 &&
                       harness.frame() - start >= static_cast<uint64_t>(c.holdsAtFrame);
            },
            c.limit);
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(harness.frame() - start, static_cast<uint64_t>(c.framesStepped));
    }
}

// A layer that writes game lines at 0.5 s, 1.0 s (twice in one frame) and 2.0 s of its scene.
class Clockwork : public engine::Layer {
public:
    static Clockwork* create() { return engine::createObject<Clockwork>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // The three callbacks give the tests below their fixed timeline: one step line, then two
        // lines in a single frame, then a stop line carrying the same id 7 as the task that was
        // done.
        scheduleOnce([](float) { engine::context().trace().game("step", {{"n", 1}}); }, 0.5f, "one");
        scheduleOnce(
            [](float) {
                engine::context().trace().game("task done", {{"name", "cord"}, {"id", 7}});
                engine::context().trace().game("hint shown", {{"target", "duster"}});
            },
            1.0f, "two");
        scheduleOnce(
            [](float) {
                engine::context().trace().game("task stopped", {{"id", 7}});
            },
            2.0f, "three");
        return true;
    }
};

// The harness is declared before the timeline because the timeline keeps a reference to it and
// reads its clock and trace while being constructed.
class TimelineTest : public ::testing::Test {
protected:
    TimelineTest() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(Clockwork::create());
        harness_.runScene(scene);
        // The timeline was constructed before the scene was handed over, so its origin and cursor
        // are set again here to start with the scene.
        timeline_.restartClock();
    }
    Harness harness_;
    Timeline timeline_{harness_};
};

// The first search covers 24 frames and ends before the line at 0.5 s. The second finds it, and
// the third starts after it, so the same line cannot satisfy it again.
TEST_F(TimelineTest, AdvanceUntilTracedFindsOnlyNewLinesWithinItsLimit) {
    EXPECT_FALSE(harness_.advanceUntilTraced("game step", 0.4).has_value());
    const std::optional<engine::TraceLine> step = harness_.advanceUntilTraced("game step n=1", 1.0);
    ASSERT_TRUE(step.has_value());
    EXPECT_NEAR(timeline_.sceneTime(*step), 0.5, kFrame);
    EXPECT_FALSE(harness_.advanceUntilTraced("game step", 2.0).has_value()) << "the old line does not count";
}

TEST_F(TimelineTest, ATableThatMatchesTheTimelinePasses) {
    // The second row advances to 1.0 s but leaves out lines traced at that moment, so the task
    // line due then does not break it.
    const engine::testing::Steps reachTheCord = {
        at(0.5, "game step n=1"),
        noneBefore(1.0, "game task"),
    };
    // The hint row comes first although the task line was traced before it: taking the hint moves
    // the cursor only to the start of their shared frame. The expect row binds the task name to 7,
    // and the waitFor row then accepts a stop line only with that id.
    EXPECT_EQ(timeline_.run({
                  include("reach the cord", reachTheCord),
                  at(1.0, "game hint shown target=duster"),
                  expect("game task done id=$task name=cord"),  // same frame, listed in either order
                  none("game task stopped"),
                  waitFor("game task stopped id=$task", 1.5),
                  check("the scene time moved on", [&] { return timeline_.now() > 1.9; }),
                  advanceTo(2.5),
              }),
              "");
    // Bound values are kept as text, and the name is given without its dollar sign.
    EXPECT_EQ(timeline_.bound("task"), "7");
    EXPECT_NEAR(timeline_.now(), 2.5, kFrame);
}

TEST_F(TimelineTest, TheFirstFailingRowIsReportedWithTheTraceAfterTheCursor) {
    struct Case {
        engine::testing::Steps rows;
        const char* report;  // the start of the report
    };
    // The time in the second report is 0.5 s plus one frame, 0.5167 s. In the third case the only
    // step line is used up by row 2, so row 3 finds none. In the fourth, the task line at 1.0 s
    // moves the cursor past the step line at 0.5 s. The last binds the id to 7 before advancing,
    // and the stop line has 7 where the row asks for 8.
    const Case cases[] = {
        {{at(0.7, "game step")}, "row 1 at 0.7 s expect game step: traced at 0.5 s"},
        {{at(0.5, "game step n=2")}, "row 1 at 0.5 s expect game step n=2: not traced by 0.5167 s"},
        {{advanceTo(1.5), expect("game step"), expect("game step")}, "row 3 expect game step: not traced"},
        {{at(1.0, "game task done"), expect("game step")}, "row 2 expect game step: not traced"},  // order
        {{noneBefore(1.5, "game task")}, "row 1 expect none of game task before 1.5 s: traced 1 times"},
        {{waitFor("game task stopped", 1.0)},
         "row 1 wait up to 1 s for game task stopped: not traced in 1 s"},
        {{include("part", {advance(0.1), expect("game")})}, "row 1.2 expect game: not traced"},
        {{check("never", [] { return false; })}, "row 1 check never: does not hold"},
        {{expect("game step n=\"open")}, "row 1 expect game step n=\"open: the pattern"},
        {{at(1.0, "game task done id=$t"), advanceTo(2.1), expect("game task stopped id=8")},
         "row 3 expect game task stopped id=8: not traced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        Harness harness;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(Clockwork::create());
        harness.runScene(scene);
        // Built after the scene is handed over and before any frame, so scene time 0 is the
        // scene's start and no restart is needed.
        Timeline timeline(harness);
        const std::string report = timeline.run(c.rows);
        // Only the start is compared, since the rest of the report lists the trace.
        EXPECT_TRUE(report.starts_with(c.report)) << report;
        EXPECT_NE(report.find("the trace after the cursor"), std::string::npos) << report;
    }
}

TEST_F(TimelineTest, InputRowsReachTheDispatcherAndTheClockCanRestart) {
    int touches = 0;
    auto* listener = engine::TouchListener::create();
    // The count is above zero after the increment, so the listener returns true for each touch
    // that begins.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++touches > 0; };
    harness_.engine().events().addEventListenerWithFixedPriority(listener, 1);
    // The tap and the drag each begin one touch, which makes two. Three drag points step two
    // frames, so scene time is about 0.1 + 0.033 = 0.133 s, below 0.15. The stop line at 2.0 s of
    // the scene falls at 1.0 s once the clock has restarted at 1.0 s.
    EXPECT_EQ(timeline_.run({
                  advanceTo(1.0),
                  restartClock(),
                  at(0.1, tap({10, 10})),
                  drag({{10, 10}, {20, 20}, {30, 30}}),
                  check("two touches began", [&] { return touches == 2; }),
                  check("scene time counts from the restart", [&] { return timeline_.now() < 0.15; }),
                  at(1.0, "game task stopped"),
              }),
              "");
}

}  // namespace
