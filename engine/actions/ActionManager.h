// Runs every node's actions once per frame, before the per-frame updates and timers.
// Targets are retained while they have actions; actions are retained while they run. Removing an
// action (or a target's actions) during a callback is safe: the removed action is released without
// stop() and a container stops calling its children at once.
// Depends on: actions/Action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; it first advances on the next frame.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Removes every action of every target.
    void removeAllActions();

    // Advances every running action by dt seconds.
    void update(float dt);
    size_t runningActionCount() const;

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // null where an action was removed mid-frame
        bool paused = false;
        bool dead = false;
    };
    Element* find(const Node* target) const;
    void drop(Element& element, size_t index);
    void compact();

    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<Element*> elements_;
    std::vector<Element*> spareDead_;  // compact's list of the dead, kept between frames
    uint64_t frame_ = 0;
    int updating_ = 0;
};

}  // namespace engine
