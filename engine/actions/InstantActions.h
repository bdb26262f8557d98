// Actions that happen at once when they are reached. `create` returns an autoreleased action.
// Depends on: actions/Action, base/Math.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class Place : public InstantAction {
public:
    static Place* create(Vec2 position);
    bool init(Vec2 position) {
        position_ = position;
        return true;
    }
    void update(float t) override;

private:
    Vec2 position_;
};

class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
};

// Calls a function (a lambda, or a member function of an object the caller keeps alive).
class Call : public InstantAction {
public:
    static Call* create(std::function<void()> function);
    // Calls (object->*member)().
    template <class T>
    static Call* create(T* object, void (T::*member)()) {
        return create([object, member] { (object->*member)(); });
    }
    // Calls (object->*member)(target node).
    template <class T, class N>
    static Call* createWithNode(T* object, void (T::*member)(N*)) {
        auto* call = new Call();
        call->nodeFunction_ = [object, member](Node* node) { (object->*member)(static_cast<N*>(node)); };
        call->autorelease();
        return call;
    }
    bool init(std::function<void()> function) {
        function_ = std::move(function);
        return true;
    }
    void update(float t) override;

private:
    std::function<void()> function_;
    std::function<void(Node*)> nodeFunction_;
};

}  // namespace engine
