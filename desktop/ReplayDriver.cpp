// Depends on: the engine (context, scene manager, events, log).
#include "ReplayDriver.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Log.h"

namespace marevelle::desktop {

// Feeds the recorded input before each frame and hands the frame's timing to the watch after it.
// An empty failure_ means all is well so far; once set, it makes afterFrame() return false and
// summary() give Failed. With a frame count in the options, finished() stays false.
ReplayDriver::ReplayDriver(const LauncherOptions& options, engine::Context& context, InputSession& input)
    : context_(context), input_(input), untilRecordedEnd_(options.frames == 0) {}

void ReplayDriver::beforeFrame(NextFrame& /*next*/) {
    input_.beforeFrame();
}

bool ReplayDriver::afterFrame(const FrameDone& frame) {
    const bool inputOn = context_.events().isEnabled();
    if (auto fault = watch_.afterFrame(frame.engineMs, inputOn, false, frame.seconds)) failure_ = *fault;
    return failure_.empty();
}

bool ReplayDriver::finished(uint64_t frames) const {
    return untilRecordedEnd_ && frames >= input_.replayLength();
}

// The store is read back only if no frame failed, so an earlier failure keeps its message.
Verdict ReplayDriver::summary() {
    if (failure_.empty()) failure_ = storeReadBackFault(context_).value_or("");
    if (failure_.empty()) return {};
    engine::logError("replay: FAILED at frame %llu: %s",
                     static_cast<unsigned long long>(context_.sceneManager().getTotalFrames()),
                     failure_.c_str());
    return {Verdict::Kind::Failed, {}};
}

}  // namespace marevelle::desktop
