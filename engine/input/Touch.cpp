#include "engine/input/Touch.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"

namespace engine {

Vec2 Touch::getLocation() const {
    return context().sceneManager().convertToGL(view_);
}
Vec2 Touch::getPreviousLocation() const {
    return context().sceneManager().convertToGL(previousView_);
}
Vec2 Touch::getStartLocation() const {
    return context().sceneManager().convertToGL(startView_);
}

void Touch::begin(int id, Vec2 view) {
    id_ = id;
    view_ = previousView_ = startView_ = view;
}

void Touch::moveTo(Vec2 view) {
    previousView_ = view_;
    view_ = view;
}

}  // namespace engine
