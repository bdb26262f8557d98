// The small fixed interface between the engine and whatever puts pixels on a screen (an SDL window,
// an off-screen EGL surface, a test double). The scene manager hands it one finished DrawList a frame.
// Depends on: scene/DrawList.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/DrawList.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the batches of a finished list (design points) into the frame and presents it.
    virtual void drawFrame(const DrawList& list) = 0;
    // The frame size in device pixels.
    virtual Size frameSizeInPixels() const = 0;
};

}  // namespace engine
