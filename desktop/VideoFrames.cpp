// Depends on: the engine's renderer.
#include "VideoFrames.h"

#include "engine/platform/Renderer.h"

namespace marevelle::desktop {

bool VideoFrames::afterFrame(const FrameDone& /*frame*/) {
    return video_.addFrame(renderer_.readFrame());
}

}  // namespace marevelle::desktop
