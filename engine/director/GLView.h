// The view the frame is drawn into, as the game sees it: a named object the scene manager holds, and
// the GL context attributes asked for before the platform makes the surface.
// Depends on: base/Ref.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

// Bits per channel and of the depth and stencil buffers.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    constexpr bool operator==(const GLContextAttrs&) const = default;
};

class GLView : public Ref {
public:
    // A view with the name; autoreleased.
    static GLView* create(const std::string& name);
    bool init(const std::string& name) {
        name_ = name;
        return true;
    }
    const std::string& getViewName() const { return name_; }

private:
    std::string name_;
};

}  // namespace engine
