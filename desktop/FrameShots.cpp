// Depends on: the engine (context, scene manager, renderer, PNG writing, log), the standard library's
// files.
#include "FrameShots.h"

#include <cstdio>
#include <filesystem>

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Render.h"

namespace marevelle::desktop {

// Writes the frames that fall due at a fixed spacing of game time as numbered pictures. The due
// test runs twice for a frame: before it, on the clock it will have, to ask for it to be drawn,
// and after it, on the clock reached, to read the picture back and save it. Both must agree, or an
// undrawn frame would be saved.
bool writeFrame(engine::Renderer& renderer, const std::string& path) {
    const engine::Image frame = renderer.readFrame();
    std::string error;
    if (frame.empty() || !engine::savePng(frame, path, false, &error)) {
        engine::logError("launcher: cannot write the frame \"%s\": %s", path.c_str(),
                         frame.empty() ? "no frame drawn" : error.c_str());
        return false;
    }
    return true;
}

FrameShots::FrameShots(const LauncherOptions& options, engine::Context& context, engine::Renderer& renderer)
    : context_(context),
      renderer_(renderer),
      directory_(options.shotsDirectory),
      every_(options.every),
      nextShot_(context.sceneManager().getGameTime()) {}

bool FrameShots::makeFolder(const std::string& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // The folder being there decides, not the error code, which only adds detail to the message.
    if (!std::filesystem::is_directory(directory)) {
        engine::logError("launcher: cannot make the frames folder \"%s\"%s%s", directory.c_str(),
                         error ? ": " : "", error ? error.message().c_str() : "");
        return false;
    }
    return true;
}

void FrameShots::beforeFrame(NextFrame& next) {
    if (dueAt(next.time)) next.saved = true;
}

bool FrameShots::afterFrame(const FrameDone& /*frame*/) {
    if (!dueAt(context_.sceneManager().getGameTime())) return true;
    char name[64];
    std::snprintf(name, sizeof(name), "/frame_%04d.png", written_++);
    if (!writeFrame(renderer_, directory_ + name)) {
        failed_ = true;
        return false;
    }
    // Counted on from the due time, not the clock, so lateness does not add up. From time 0 with
    // 0.1 s spacing, the shots are of frames 1, 6 and 12.
    nextShot_ += every_;
    return true;
}

Verdict FrameShots::summary() {
    engine::log("launcher: %d frames in %s", written_, directory_.c_str());
    return {failed_ ? Verdict::Kind::OutputLost : Verdict::Kind::Fine, {}};
}

}  // namespace marevelle::desktop
