// Delivers touches and keys to listeners. One application-wide enable switch: while it is off no touch
// or key event reaches any listener. Listeners added or removed during a dispatch take effect safely:
// a removed one gets nothing more, an added one gets the next event. A callback may remove any node,
// its own included: the listeners and their nodes are held until the dispatch ends.
// Depends on: input/Listeners, input/Touch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/input/Listeners.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Ties the listener to the node (retains the listener). A listener can be added once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // A listener of its own with a fixed priority (not 0): negative before the scene graph, positive after.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeListenersForTarget(Node* node);
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // The enable switch (traced as "input off" / "input on").
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Feeding events (from the platform, the harness or tests); positions in view coordinates.
    void touchBegan(Vec2 view);
    void touchMoved(Vec2 view);
    void touchEnded(Vec2 view);
    void touchCancelled();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // True while a touch is down (between began and ended).
    bool isTouchDown() const { return touchDown_; }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatchTouch(Phase phase);
    void dispatchKey(KeyCode key, bool pressed);
    // A listener and its node, both held for the whole dispatch: a callback may remove either.
    struct Recipient;
    // Listeners of the type in delivery order.
    std::vector<Recipient> ordered(EventListener::Type type);
    // Global z and place in the draw order of every node under the input roots; rebuilt only when a
    // root or its draw order stamp differs from the last dispatch.
    using DrawRanks = std::unordered_map<const Node*, std::pair<float, size_t>>;
    const DrawRanks& drawRanks();
    bool canReceive(const EventListener& listener) const;

    std::vector<EventListener*> listeners_;
    DrawRanks ranks_;
    std::vector<std::pair<const Node*, uint64_t>> ranksBuiltFor_;  // roots and their stamps
    std::vector<Node*> drawOrder_;
    bool enabled_ = true;
    bool touchDown_ = false;
    Touch touch_;
    int nextTouchId_ = 0;
};

}  // namespace engine
