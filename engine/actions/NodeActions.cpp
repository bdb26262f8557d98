// A node's action members: they hand the node's actions to the context's action manager. They live
// with the actions, which act on nodes, so that the scene module needs nothing of this one.
// Depends on: scene/Node, actions/ActionManager, context.
#include "engine/actions/ActionManager.h"
#include "engine/context/Context.h"
#include "engine/scene/Node.h"

namespace engine {

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    context().actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    context().actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    context().actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    context().actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    context().actions().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return context().actions().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return context().actions().getNumberOfRunningActionsInTarget(this);
}

void Node::pauseActions() {
    context().actions().pauseTarget(this);
}
void Node::resumeActions() {
    context().actions().resumeTarget(this);
}

}  // namespace engine
