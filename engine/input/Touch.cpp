/*
 * Keeps a touch's view points and converts them to design coordinates through the scene host only
 * when read.
 */
#include "engine/input/Touch.h"

#include "engine/context/Context.h"
#include "engine/scene/SceneHost.h"

namespace engine {

Vec2 Touch::getLocation() const {
    return context().sceneHost().convertToGL(view_);
}
Vec2 Touch::getPreviousLocation() const {
    return context().sceneHost().convertToGL(previousView_);
}
Vec2 Touch::getStartLocation() const {
    return context().sceneHost().convertToGL(startView_);
}

void Touch::begin(int id, Vec2 view) {
    id_ = id;
    view_ = previousView_ = startView_ = view;
}

void Touch::moveTo(Vec2 view) {
    // Saved before view_ is overwritten, or getDelta would be zero.
    previousView_ = view_;
    view_ = view;
}

}  // namespace engine
