// The frame loop with drivers that note what they are asked: every driver in its order before and after
// each frame, a driver that ends the run, one that is finished, the time limit that rules alone, and under
// --no-draw only the frames a driver saves (and the last one for --screenshot) drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameLoop.h"
#include "LazyRenderer.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/DrawList.h"

namespace marevelle::desktop {
namespace {

// Notes the loop's calls in a list shared by the probes of a run, so the order between drivers
// shows up as the order of the strings. It holds the context and the list by reference, so both
// must outlive it.
struct Probe : FrameDriver {
    struct Plan {
        uint64_t savesEvery = 0;  // asks for every Nth frame's picture (0: none)
        uint64_t stopsAfter = 0;  // afterFrame says stop at this frame (0: never)
        uint64_t doneAt = 0;      // finished once this many frames have run (0: never)
    };
    Probe(std::string name, Plan plan, engine::Context& context, std::vector<std::string>& calls)
        : name(std::move(name)), plan(plan), context(context), calls(calls) {}

    // next.frames is the number of the frame about to run, counted from 1. The saved flag is only
    // ever set here and never cleared, so one probe cannot cancel the wish of another that was
    // asked before it.
    void beforeFrame(NextFrame& next) override {
        calls.push_back(name + " before " + std::to_string(next.frames));
        if (plan.savesEvery && next.frames % plan.savesEvery == 0) next.saved = true;
    }
    // By now the scene manager has counted the frame, so the number matches the one beforeFrame
    // noted. That count is at least 1 here, which is why a stopsAfter of 0 never stops the run.
    bool afterFrame(const FrameDone& /*frame*/) override {
        const uint64_t frames = context.sceneManager().getTotalFrames();
        calls.push_back(name + " after " + std::to_string(frames));
        // Reads the drawing switch as the loop left it for this frame, so it must be read here and
        // not after the run.
        if (context.sceneManager().isDrawingEnabled()) drawn.push_back(frames);
        return frames != plan.stopsAfter;
    }
    bool finished(uint64_t frames) const override { return plan.doneAt && frames >= plan.doneAt; }

    std::string name;
    Plan plan;
    engine::Context& context;
    std::vector<std::string>& calls;
    std::vector<uint64_t> drawn;
};

struct LoopRun {
    uint64_t frames = 0;  // frames stepped
    std::vector<std::string> calls;
    std::vector<uint64_t> drawn;  // the frames drawn, as the first driver saw them
};

// Runs the loop, headless, over probes made from the plans (named a, b, c...).
LoopRun runLoop(LauncherOptions options, const std::vector<Probe::Plan>& plans) {
    LoopRun run;
    options.headless = true;
    engine::Context context;
    engine::Renderer::Options backend;
    backend.width = backend.height = 64;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::create(backend);
    EXPECT_TRUE(renderer);
    // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that returns
    // a value, hence the explicit return before the renderer is dereferenced.
    if (!renderer) return run;
    engine::NoEvents events;
    context.sceneManager().setDrawingEnabled(true);  // as the launcher starts
    FrameLoop loop(options, context, *renderer, events, [](const engine::InputEvent&) {});
    Drivers drivers;
    for (size_t i = 0; i < plans.size(); ++i)
        drivers.push_back(
            std::make_unique<Probe>(std::string(1, char('a' + i)), plans[i], context, run.calls));
    loop.run(drivers);
    run.frames = context.sceneManager().getTotalFrames();
    // Needs at least one plan, since front() of an empty list is undefined. The cast holds because
    // the loop above puts only probes in the list.
    run.drawn = static_cast<Probe&>(*drivers.front()).drawn;
    return run;
}

// The second driver stops the run at frame 2, well before the limit of 10: the third is still
// asked before frame 2 but not after it, and no driver hears of a frame 3.
TEST(FrameLoop, EveryDriverIsAskedInItsOrderAndAStopEndsTheFrameForTheRest) {
    LauncherOptions options;
    options.frames = 10;
    const LoopRun run = runLoop(options, {{}, {.stopsAfter = 2}, {}});
    EXPECT_EQ(run.frames, 2u);
    const std::vector<std::string> expected = {"a before 1", "b before 1", "c before 1", "a after 1",
                                               "b after 1",  "c after 1",  "a before 2", "b before 2",
                                               "c before 2", "a after 2",  "b after 2"};
    EXPECT_EQ(run.calls, expected);
}

TEST(FrameLoop, TheRunEndsAtTheFrameLimitOrWhenADriverIsFinishedUnlessATimeLimitRules) {
    struct Case {
        const char* what;
        uint64_t frames;
        double seconds;
        uint64_t doneAt;
        uint64_t framesRun;
    };
    // In the last row 0.5 s of game time at 60 frames a second gives 30 frames, although the
    // driver reports itself finished from frame 7 on. Without a time limit, the smaller of the
    // frame limit and doneAt decides.
    const Case cases[] = {
        {"a frame limit", 5, 0, 0, 5},
        {"a finished driver", 0, 0, 7, 7},
        {"the frame limit first", 5, 0, 7, 5},
        {"the finished driver first", 9, 0, 7, 7},
        {"a time limit waits out a finished driver", 0, 0.5, 7, 30},
    };
    for (const Case& c : cases) {
        LauncherOptions options;
        options.frames = c.frames;
        options.seconds = c.seconds;
        EXPECT_EQ(runLoop(options, {{.doneAt = c.doneAt}}).frames, c.framesRun) << c.what;
    }
}

TEST(FrameLoop, WithoutDrawingOnlyTheFramesADriverSavesAndTheLastForAScreenshotAreDrawn) {
    LauncherOptions options;
    options.noDraw = true;
    options.frames = 10;
    // The first probe asks for 3, 6 and 9, the second for 4 and 8. The list checked is the first
    // probe's, so finding 4 and 8 in it shows that the wishes of both drivers count before the
    // loop decides whether to draw.
    const std::vector<Probe::Plan> plans = {{.savesEvery = 3}, {.savesEvery = 4}};
    EXPECT_EQ(runLoop(options, plans).drawn, (std::vector<uint64_t>{3, 4, 6, 8, 9}));
    // Frame 10 is a multiple of neither 3 nor 4, so only the screenshot can be the reason it is
    // drawn.
    options.screenshot = "last.png";
    EXPECT_EQ(runLoop(options, plans).drawn, (std::vector<uint64_t>{3, 4, 6, 8, 9, 10}));
    options.noDraw = false;
    EXPECT_EQ(runLoop(options, {{}}).drawn.size(), 10u);
}

// Fails the test on whatever event it receives, so polling with it proves that the source had
// nothing to report.
struct NoSink : engine::EventSink {
    void input(const engine::InputEvent& /*event*/) override { ADD_FAILURE() << "an event"; }
    void quitRequested() override { ADD_FAILURE() << "a quit"; }
    void frameResized(engine::Size /*pixels*/) override { ADD_FAILURE() << "a resize"; }
};

TEST(LazyRenderer, IsMadeForTheFirstDrawOnlyAndThenDrawsAsTheRendererItStandsFor) {
    engine::Renderer::Options options;
    options.width = 64;
    options.height = 48;
    LazyRenderer lazy(options);
    // Set while no real renderer exists yet; the pixel check at the end shows that the colour was
    // kept and handed on when one was made.
    lazy.setClearColor({10, 20, 30, 255});
    EXPECT_EQ(lazy.frameSizeInPixels(), engine::Size(64, 48));
    EXPECT_TRUE(lazy.readFrame().empty());
    lazy.finish();
    EXPECT_EQ(lazy.lastFrameStats().drawCalls, 0u);
    NoSink sink;
    lazy.surface().makeEventSource()->poll(sink);
    EXPECT_FALSE(lazy.made()) << "made before anything was drawn";

    std::unique_ptr<engine::Renderer> direct = engine::Renderer::create(options);
    ASSERT_TRUE(direct);
    direct->setClearColor({10, 20, 30, 255});
    // An empty list leaves only the clear colour in the frame, so the expected pixel is known
    // exactly and the two renderers can be compared byte for byte.
    engine::DrawList list;
    list.finish();
    lazy.drawFrame(list, {64, 48});
    direct->drawFrame(list, {64, 48});
    EXPECT_TRUE(lazy.made());
    EXPECT_EQ(lazy.rendererName(), direct->rendererName());
    const engine::Image frame = lazy.readFrame();
    EXPECT_EQ(frame.pixel(5, 5), (engine::Color4B{10, 20, 30, 255}));
    EXPECT_EQ(frame.pixels, direct->readFrame().pixels);
}

}  // namespace
}  // namespace marevelle::desktop
