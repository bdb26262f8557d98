/*
 * Makes named views through createObject, the engine's shared creation helper.
 */
#include "engine/director/GLView.h"

namespace engine {

GLView* GLView::create(const std::string& name) {
    return createObject<GLView>(name);
}

}  // namespace engine
