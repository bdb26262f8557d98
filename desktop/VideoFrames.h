// The video (--video FILE.mp4, desktop/VideoWriter.h) as the loop sees it: every frame drawn and handed
// to the writer; an encoder that takes no more ends the run (the writer's finish then fails).
// Depends on: desktop/FrameDriver, desktop/VideoWriter.
#pragma once

#include "FrameDriver.h"
#include "VideoWriter.h"

namespace engine {
class Renderer;
}

namespace marevelle::desktop {

class VideoFrames : public FrameDriver {
public:
    VideoFrames(VideoWriter& video, engine::Renderer& renderer) : video_(video), renderer_(renderer) {}

    void beforeFrame(NextFrame& next) override { next.saved = true; }
    bool afterFrame(const FrameDone& frame) override;

private:
    VideoWriter& video_;
    engine::Renderer& renderer_;
};

}  // namespace marevelle::desktop
