/*
 * Keeps one live element per target, holding the target's actions in the order they were added,
 * and steps them once per update. The map finds an element by its target while the vector fixes
 * the order of the run. Since callbacks may add or remove while update walks these lists, removal
 * only empties slots and marks elements dead; compact later erases them and gives up the targets,
 * once no update is running.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

// Finds live elements only, because an element leaves the map when it is marked dead. A target
// that is emptied and used again within one frame therefore gets a new element beside its dead
// one.
ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    // The paused argument counts only for a new element; an existing one keeps its present state.
    if (!element) {
        element = new Element{target, {}, paused, false};
        target->retain();
        byTarget_[target] = element;
        elements_.push_back(element);
    }
    action->retain();
    action->aborted_ = false;
    // Update skips actions that carry its own frame number. One added during update 8 is first
    // stepped in update 9, and so is one added between the two.
    action->addedFrame_ = frame_;
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::drop(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    // The slot is emptied, not erased, so the indexes of a running update stay valid. This comes
    // before the release, whose destructors may call back into the manager.
    element.actions[index] = nullptr;
    action->aborted_ = true;
    action->release();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) drop(*element, i);
    element->dead = true;
    byTarget_.erase(target);
    // During an update the element must stay allocated, as the loop still holds a pointer to it.
    if (updating_ == 0) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] == action) {
            drop(*element, i);
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            drop(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) drop(*element, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const Action* action) { return action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::removeAllActions() {
    // The targets are copied first because each removal may compact, which changes elements_.
    std::vector<Node*> targets;
    targets.reserve(byTarget_.size());
    for (Element* element : elements_) {
        if (!element->dead) targets.push_back(element->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::update(float dt) {
    ++frame_;
    ++updating_;
    // Index loops: callbacks may add targets and actions; new ones wait for the next frame.
    for (size_t e = 0; e < elements_.size(); ++e) {
        Element* element = elements_[e];
        if (element->dead || element->paused) continue;
        // A callback may drop the last other reference to the node or to the action, so both are
        // held until their turn is over.
        RefPtr<Node> keepTarget(element->target);
        ActingScope acting(element->target);
        for (size_t i = 0; i < element->actions.size() && !element->dead; ++i) {
            Action* action = element->actions[i];
            if (!action || action->addedFrame_ == frame_) continue;
            RefPtr<Action> keepAction(action);
            action->step(dt);
            // The step may have removed this action or the whole target. Its reference is then
            // already released, so it must be neither stopped nor released again.
            if (element->dead || element->actions[i] != action || action->isAborted()) continue;
            if (action->isDone()) {
                // Emptied before stop(), so a removal made from inside it cannot find the action
                // and release it a second time.
                element->actions[i] = nullptr;
                action->stop();
                action->release();
            }
        }
    }
    --updating_;
    if (updating_ == 0) compact();
}

void ActionManager::compact() {
    for (Element* element : elements_) {
        std::erase(element->actions, nullptr);
        if (element->actions.empty() && !element->dead) {
            element->dead = true;
            byTarget_.erase(element->target);
        }
    }
    // Release targets last: a target's destructor may come back here (and finds the spare list taken,
    // so it makes its own).
    std::vector<Element*> deadElements = std::move(spareDead_);
    deadElements.clear();
    // The dead leave elements_ before any of them is deleted, so a nested compact started by a
    // destructor cannot reach them.
    std::erase_if(elements_, [&](Element* element) {
        if (!element->dead) return false;
        deadElements.push_back(element);
        return true;
    });
    for (Element* element : deadElements) {
        Node* target = element->target;
        delete element;
        target->release();
    }
    deadElements.clear();
    if (deadElements.capacity() > spareDead_.capacity()) spareDead_ = std::move(deadElements);
}

size_t ActionManager::runningActionCount() const {
    size_t n = 0;
    for (const Element* element : elements_) {
        // Dead elements must be skipped: the count looks up by target, so one that also has a new
        // element would be counted twice.
        if (!element->dead) n += getNumberOfRunningActionsInTarget(element->target);
    }
    return n;
}

}  // namespace engine
