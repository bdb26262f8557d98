#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(Vec2 position) {
    return createObject<Place>(position);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Show* Show::create() {
    return createObject<Show>();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createObject<Hide>();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Call* Call::create(std::function<void()> function) {
    return createObject<Call>(std::move(function));
}
void Call::update(float) {
    // The callback may drop this action (stop its node's actions, remove the node): keep it alive.
    RefPtr<Call> keep(this);
    if (function_) function_();
    if (nodeFunction_) nodeFunction_(target_);
}

}  // namespace engine
