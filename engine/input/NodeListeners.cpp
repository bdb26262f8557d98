// A node drops its touch and key listeners with the input module, which dispatches to nodes, so that
// the scene module needs nothing of this one.
// Depends on: scene/Node, input/EventDispatcher, context.
#include "engine/context/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

void Node::removeListeners() {
    context().events().removeListenersForTarget(this);
}

}  // namespace engine
