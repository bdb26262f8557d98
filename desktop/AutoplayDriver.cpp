// Depends on: the engine (context, scene manager).
#include "AutoplayDriver.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"

namespace marevelle::desktop {

// Passes each step of the loop on to the autoplay, whose touches enter the run through the input
// session. The session is held by reference inside the sink, so it must outlive this driver.
AutoplayDriver::AutoplayDriver(const LauncherOptions& options, engine::Context& context, InputSession& input)
    : context_(context),
      untilAsleep_(options.frames == 0),
      autoplay_(context, [&input](const engine::InputEvent& event) { input.feed(event); }) {}

void AutoplayDriver::beforeFrame(NextFrame& /*next*/) {
    autoplay_.beforeFrame();
}

bool AutoplayDriver::afterFrame(const FrameDone& /*frame*/) {
    // Set once only, or each later frame would push the end further off. Done at total frame 1000,
    // the run ends at 1180.
    if ((autoplay_.finished() || autoplay_.gaveUp()) && !endFrame_)
        endFrame_ = context_.sceneManager().getTotalFrames() + kAfterAutoplay;
    return true;
}

bool AutoplayDriver::finished(uint64_t frames) const {
    return untilAsleep_ && endFrame_ && frames >= *endFrame_;
}

Verdict AutoplayDriver::summary() {
    if (!autoplay_.gaveUp()) return {};
    return {Verdict::Kind::GaveUp, "launcher: the autoplay could not play the story; exit status 1"};
}

}  // namespace marevelle::desktop
