// Depends on: the engine (context, scene manager, log).
#include "MonkeyDriver.h"

#include <cstdio>

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/log/Log.h"

namespace marevelle::desktop {

// Ties the monkey run to the frame loop and to the input session, which receives every event the
// monkey makes and can therefore write the replay. The first fault a frame check reports is kept
// in failure_ and makes afterFrame return false; summary then turns it into the verdict.
MonkeyDriver::MonkeyDriver(const LauncherOptions& options, engine::Context& context, InputSession& input,
                           uint64_t seed)
    : context_(context),
      input_(input),
      seed_(seed),
      replayPath_(options.recordFile.empty() ? "monkey-" + std::to_string(seed) + ".replay"
                                             : options.recordFile),
      monkey_(
          context, [&input](const engine::InputEvent& event) { input.feed(event); }, options.monkeyEvents,
          seed, engine::Size(static_cast<float>(options.width), static_cast<float>(options.height))) {
    // The callback uses this object's members through this, so lastWords_ is declared after them
    // and is destroyed before they are.
    lastWords_.emplace([this] {
        std::fprintf(stderr, "monkey: CRASHED (seed %llu) at frame %llu; writing the replay %s\n",
                     static_cast<unsigned long long>(seed_),
                     static_cast<unsigned long long>(context_.sceneManager().getTotalFrames()),
                     replayPath_.c_str());
        input_.saveSoFarOnCrash(replayPath_.c_str());
    });
}

void MonkeyDriver::beforeFrame(NextFrame& /*next*/) {
    monkey_.beforeFrame();
}

bool MonkeyDriver::afterFrame(const FrameDone& frame) {
    // Assigned only on a fault, so a later clean frame does not erase the reason.
    if (auto fault = monkey_.afterFrame(frame.engineMs)) failure_ = *fault;
    return failure_.empty();
}

bool MonkeyDriver::finished(uint64_t /*frames*/) const {
    return monkey_.finished();
}

Verdict MonkeyDriver::summary() {
    // The run checks the store only at the end of a turn, so one stopped in mid-turn is checked
    // here. An earlier failure keeps its own reason.
    if (failure_.empty()) failure_ = storeReadBackFault(context_).value_or("");
    if (!failure_.empty()) return failed();
    engine::log("monkey: seed %llu: %s", static_cast<unsigned long long>(seed_), monkey_.summary().c_str());
    return {};
}

// The seed, the reason and the replay.
Verdict MonkeyDriver::failed() {
    // Dropped first, because from here the replay is written by the normal path.
    lastWords_.reset();
    const auto frame = static_cast<unsigned long long>(context_.sceneManager().getTotalFrames());
    std::string error;
    // A replay that cannot be written changes only the message; the verdict is Failed either way.
    const bool saved = input_.saveSoFar(replayPath_, &error);
    engine::logError("monkey: FAILED (seed %llu) at frame %llu: %s; %s%s",
                     static_cast<unsigned long long>(seed_), frame, failure_.c_str(),
                     saved ? "the replay is in " : "the replay could not be written: ",
                     saved ? replayPath_.c_str() : error.c_str());
    engine::logError("monkey: %s", monkey_.summary().c_str());
    return {Verdict::Kind::Failed, {}};
}

}  // namespace marevelle::desktop
