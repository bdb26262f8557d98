// The surfaces nobody sees: they keep the size they were made with and give the frame loop no events,
// even when SDL's queue holds some (only a window's events are the player's).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/context/Context.h"
#include "engine/platform/Renderer.h"

namespace {

struct CountingSink : engine::EventSink {
    int events = 0;
    void input(const engine::InputEvent& /*event*/) override { ++events; }
    void quitRequested() override { ++events; }
    void frameResized(engine::Size /*pixels*/) override { ++events; }
};

TEST(Surface, HeadlessAndSoftwareFramesKeepTheirSizeAndHaveNoEvents) {
    engine::Context context;
    context.log().setEcho(false);
    for (const engine::Renderer::Mode mode :
         {engine::Renderer::Mode::Headless, engine::Renderer::Mode::Software}) {
        SCOPED_TRACE(static_cast<int>(mode));
        engine::Renderer::Options options;
        options.mode = mode;
        options.width = 320;
        options.height = 200;
        auto renderer = engine::Renderer::create(options);
        ASSERT_TRUE(renderer);
        EXPECT_EQ(renderer->surface().sizeInPixels(), engine::Size(320, 200));
        EXPECT_EQ(renderer->frameSizeInPixels(), engine::Size(320, 200));

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);  // refused when no video is running (the software frame): nothing to see then
        CountingSink sink;
        renderer->surface().makeEventSource()->poll(sink);
        EXPECT_EQ(sink.events, 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST(Surface, ASideBelowOnePixelIsOnePixel) {
    engine::Context context;
    context.log().setEcho(false);
    engine::Renderer::Options options;
    options.mode = engine::Renderer::Mode::Software;
    options.width = 0;
    options.height = -5;
    auto renderer = engine::Renderer::create(options);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->surface().sizeInPixels(), engine::Size(1, 1));
}

}  // namespace
