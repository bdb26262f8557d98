// Event listeners. A listener tied to a node (scene-graph priority) gets events in draw order, top
// first, only while its node is running, and goes away when the node is cleaned up. Listeners with a
// fixed priority get events before (negative) or after (positive) the scene-graph ones.
// Depends on: input/Touch.
#pragma once

#include <functional>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { Touch, Keyboard };
    Type type() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

// Single touch: began returns whether this listener claims the touch; moved, ended and cancelled go
// only to listeners that claimed it. A swallowing listener that claims a touch keeps it from the
// listeners below.
class TouchListener : public EventListener {
public:
    static TouchListener* create();
    bool init() { return true; }
    TouchListener() : EventListener(Type::Touch) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::unordered_set<int> claimed_;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    bool init() { return true; }
    KeyboardListener() : EventListener(Type::Keyboard) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
