// What the scene graph and its input ask of whoever shows the scenes (the scene manager, a layer
// above): the size scenes lay out in, where a touch lands, which roots input goes to and the backend
// the frames are drawn with.
// Depends on: base/Math.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Node;
class RenderBackend;

class SceneHost {
public:
    // The size scenes lay out in: the design size once set, else the frame size.
    virtual Size getWinSize() const = 0;
    // View coordinates (frame pixels, origin top left) to GL coordinates (design points, origin bottom left).
    virtual Vec2 convertToGL(Vec2 view) const = 0;
    // The scene roots input is delivered to, in draw order.
    virtual std::vector<Node*> inputRoots() const = 0;
    // The backend the frames are drawn with, or null before the platform sets one.
    virtual RenderBackend* renderBackend() const = 0;

protected:
    ~SceneHost() = default;
};

}  // namespace engine
