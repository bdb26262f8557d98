// Frame shots (--shots DIR --every S): the frame as a PNG, frame_0000.png on, every S seconds of game
// time from the start of the run; a frame that cannot be written ends the run.
// Depends on: desktop/FrameDriver, the engine's renderer.
#pragma once

#include <string>

#include "FrameDriver.h"
#include "LauncherOptions.h"

namespace engine {
class Context;
class Renderer;
}  // namespace engine

namespace marevelle::desktop {

// Writes the frame last drawn as a PNG; false (logged) when it cannot.
bool writeFrame(engine::Renderer& renderer, const std::string& path);

class FrameShots : public FrameDriver {
public:
    // Made once the game has started: the first shot is of the first frame.
    FrameShots(const LauncherOptions& options, engine::Context& context, engine::Renderer& renderer);
    // Makes the folder before anything else of the run; false (logged) when it cannot.
    static bool makeFolder(const std::string& directory);

    void beforeFrame(NextFrame& next) override;
    bool afterFrame(const FrameDone& frame) override;
    Verdict summary() override;

private:
    bool dueAt(double time) const { return time + 1e-9 >= nextShot_; }

    engine::Context& context_;
    engine::Renderer& renderer_;
    const std::string directory_;
    const double every_;
    double nextShot_;
    int written_ = 0;
    bool failed_ = false;
};

}  // namespace marevelle::desktop
