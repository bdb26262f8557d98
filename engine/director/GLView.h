// The view the frame is drawn into, as the game sees it: a named object the scene manager holds, and
// the GL context attributes asked for before the platform makes the surface.
// Depends on: base/Ref, platform/GLContextAttrs.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/GLContextAttrs.h"

namespace engine {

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
