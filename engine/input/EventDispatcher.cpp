/*
 * Keeps a list of retained listeners and delivers each touch or key event to them in one order:
 * negative fixed priorities, then scene-graph listeners from the topmost node down, then positive
 * fixed priorities. Every dispatch first takes a snapshot through ordered(), then asks
 * canReceive() again before each callback, since an earlier callback may have changed the state. A
 * touch is offered to listeners when it begins, and its later phases go only to those that claimed
 * its id. One touch is tracked at a time, in touch_ and touchDown_, so moves, ends and cancels
 * without a preceding began do nothing.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/log/TraceKinds.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneHost.h"

namespace engine {

TouchListener* TouchListener::create() {
    return createObject<TouchListener>();
}
KeyboardListener* KeyboardListener::create() {
    return createObject<KeyboardListener>();
}

// The node is copied out at construction because removal sets the listener's node_ to null; it is
// null for fixed-priority listeners.
struct EventDispatcher::Recipient {
    explicit Recipient(EventListener* listener) : listener(listener), node(listener->node()) {}
    RefPtr<EventListener> listener;
    RefPtr<Node> node;
};

EventDispatcher::~EventDispatcher() {
    removeAllListeners();
}

// listeners_ stores raw pointers and owns one reference to each, taken here and given back by the
// remove methods. registered_ guards against a second entry, which would deliver events twice.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        logError("event listener added twice; add a new listener instead");
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    // Zero is what puts the listener into the scene-graph group when ordered() sorts.
    listener->fixedPriority_ = 0;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        logError("event listener added twice; add a new listener instead");
        return;
    }
    // A zero here would land a listener without a node in the scene-graph group, where the sort
    // looks up the rank of its node and would throw for null.
    if (priority == 0) {
        logError("fixed listener priority 0 is reserved for scene-graph listeners; using 1");
        priority = 1;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listeners_.push_back(listener);
}

// A pointer that is not in the list, null included, is ignored. Erasing keeps the others in
// registration order, which decides ties in ordered().
void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // The fields are reset before release(), which may drop the last reference. A dispatch in
    // progress still holds the listener and sees registered_ as false in canReceive().
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeListenersForTarget(Node* node) {
    if (!node) return;
    // Matches are collected first and released after the erase, so listeners_ is already in its
    // final state when the first release() runs.
    std::vector<EventListener*> gone;
    std::erase_if(listeners_, [&](EventListener* listener) {
        if (listener->node_ != node) return false;
        gone.push_back(listener);
        return true;
    });
    for (EventListener* listener : gone) {
        listener->registered_ = false;
        listener->node_ = nullptr;
        listener->release();
    }
}

void EventDispatcher::removeAllListeners() {
    std::vector<EventListener*> gone;
    // The swap empties listeners_ before anything is released, for the same reason as in
    // removeListenersForTarget().
    gone.swap(listeners_);
    for (EventListener* listener : gone) {
        listener->registered_ = false;
        listener->node_ = nullptr;
        listener->release();
    }
}

// Setting the current value again leaves no trace entry. Listeners stay registered while input is
// off; canReceive() holds the events back.
void EventDispatcher::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Trace& trace = context().trace();
    if (trace.enabled()) trace.record(TraceEvent(enabled ? trace::kInputOn : trace::kInputOff));
}

// Returns a reference to the cached map, which a later rebuild overwrites; ordered() finishes with
// it before any callback runs.
const EventDispatcher::DrawRanks& EventDispatcher::drawRanks() {
    const std::vector<Node*> roots = context().sceneHost().inputRoots();
    std::vector<std::pair<const Node*, uint64_t>> stamps;
    stamps.reserve(roots.size());
    for (Node* root : roots) stamps.emplace_back(root, root->drawOrderStamp());
    // The comparison covers the roots, their order and their stamps, so adding, removing or
    // swapping a root also forces a rebuild.
    if (stamps == ranksBuiltFor_) return ranks_;
    drawOrder_.clear();
    for (Node* root : roots) root->collectDrawOrder(drawOrder_);
    ranks_.clear();
    ranks_.reserve(drawOrder_.size());
    // Pairs compare by global z first and by position second: a node at z 1, position 2 outranks
    // one at z 0, position 5.
    for (size_t i = 0; i < drawOrder_.size(); ++i)
        ranks_[drawOrder_[i]] = {drawOrder_[i]->getGlobalZOrder(), i};
    ranksBuiltFor_ = std::move(stamps);
    return ranks_;
}

std::vector<EventDispatcher::Recipient> EventDispatcher::ordered(EventListener::Type type) {
    std::vector<EventListener*> result;
    for (EventListener* listener : listeners_) {
        if (listener->type() == type) result.push_back(listener);
    }
    // Draw order of the running scene graph: the node drawn last (highest global z, then latest in the
    // visit) gets events first.
    const DrawRanks& rank = drawRanks();
    // Drops listeners whose node is not under an input root. The sort depends on this, because
    // rank.at() throws for an unknown node.
    std::erase_if(result, [&](EventListener* l) { return l->node_ && !rank.contains(l->node_); });
    // Groups 0, 1 and 2 give an order such as -2, -1, scene graph, 1, 5.
    auto group = [](const EventListener* l) {
        return l->fixedPriority_ < 0 ? 0 : (l->fixedPriority_ == 0 ? 1 : 2);
    };
    // The sort is stable, so listeners with equal fixed priority, or on the same node, keep the
    // order in which they were added.
    std::stable_sort(result.begin(), result.end(), [&](const EventListener* a, const EventListener* b) {
        if (group(a) != group(b)) return group(a) < group(b);
        if (group(a) != 1) return a->fixedPriority_ < b->fixedPriority_;
        return rank.at(a->node_) > rank.at(b->node_);
    });
    // Each pointer becomes a Recipient here, which takes the references that last until the caller
    // drops the vector.
    return {result.begin(), result.end()};
}

bool EventDispatcher::canReceive(const EventListener& listener) const {
    if (!enabled_ || !listener.registered_ || !listener.enabled_) return false;
    return !listener.node_ || listener.node_->isRunning();
}

void EventDispatcher::touchBegan(Vec2 view) {
    // A second began cancels the touch still down, so its claimants get an end to it before the
    // new id replaces it.
    if (touchDown_) touchCancelled();
    touchDown_ = true;
    touch_.begin(nextTouchId_++, view);
    dispatchTouch(Phase::Began);
}

void EventDispatcher::touchMoved(Vec2 view) {
    if (!touchDown_) return;
    touch_.moveTo(view);
    dispatchTouch(Phase::Moved);
}

void EventDispatcher::touchEnded(Vec2 view) {
    if (!touchDown_) return;
    touch_.moveTo(view);
    dispatchTouch(Phase::Ended);
    // Cleared after the dispatch, so callbacks for the end still see isTouchDown() as true.
    touchDown_ = false;
}

void EventDispatcher::touchCancelled() {
    if (!touchDown_) return;
    dispatchTouch(Phase::Cancelled);
    touchDown_ = false;
}

void EventDispatcher::dispatchTouch(Phase phase) {
    const int id = touch_.getId();
    const std::vector<Recipient> recipients = ordered(EventListener::Type::Touch);
    // Traced as "touch <phase> x= y= by=<who holds the touch>": for a began, the listeners that
    // claimed it; for later phases, those that had claimed it.
    Trace& trace = context().trace();
    auto holders = [&] {
        std::string by;
        for (const Recipient& recipient : recipients) {
            if (!static_cast<const TouchListener*>(recipient.listener.get())->claimed_.contains(id)) continue;
            if (!by.empty()) by += ',';
            const Node* node = recipient.node.get();
            by += !node                      ? std::string("fixed")
                  : !node->getName().empty() ? node->getName()
                                             : traceClassName(typeid(*node));
        }
        return by.empty() ? std::string("none") : by;
    };
    // Taken before the loop, because an ended or cancelled touch has its claims erased there. For
    // a began, the claims exist only after the loop.
    const std::string heldBy = trace.enabled() && phase != Phase::Began ? holders() : std::string();
    Event event;
    for (const Recipient& recipient : recipients) {
        auto* listener = static_cast<TouchListener*>(recipient.listener.get());
        if (event.isStopped()) break;
        ActingScope acting(recipient.node.get());
        if (phase == Phase::Began) {
            // A listener without onTouchBegan can't claim a touch, so its other touch callbacks
            // are not reached either.
            if (!canReceive(*listener) || !listener->onTouchBegan) continue;
            if (listener->onTouchBegan(&touch_, &event)) {
                listener->claimed_.insert(id);
                // Swallowing takes effect only with a claim; a listener that returns false lets
                // the touch pass on.
                if (listener->swallow_) break;
            }
            continue;
        }
        if (!listener->claimed_.contains(id)) continue;
        // The claim goes before canReceive() is asked, so a listener disabled in mid-touch drops
        // it too, though it gets no callback.
        if (phase != Phase::Moved) listener->claimed_.erase(id);
        if (canReceive(*listener)) {
            if (phase == Phase::Moved && listener->onTouchMoved) listener->onTouchMoved(&touch_, &event);
            if (phase == Phase::Ended && listener->onTouchEnded) listener->onTouchEnded(&touch_, &event);
            if (phase == Phase::Cancelled && listener->onTouchCancelled)
                listener->onTouchCancelled(&touch_, &event);
        }
        // This also applies when canReceive() refused the listener: a disabled swallower still
        // keeps the touch from those behind it.
        if (listener->swallow_) break;
    }
    if (trace.enabled()) {
        // Indexed by the value of Phase, so the order must match that enum.
        static constexpr const trace::Kind* kPhases[] = {&trace::kTouchBegan, &trace::kTouchMoved,
                                                         &trace::kTouchEnded, &trace::kTouchCancelled};
        const Vec2 at = touch_.getLocation();
        trace.record(TraceEvent(*kPhases[static_cast<int>(phase)])
                         .add("x", at.x)
                         .add("y", at.y)
                         .add("by", phase == Phase::Began ? holders() : heldBy));
    }
}

void EventDispatcher::keyPressed(KeyCode key) {
    dispatchKey(key, true);
}
void EventDispatcher::keyReleased(KeyCode key) {
    dispatchKey(key, false);
}

// Keys have no claims or swallowing: each listener that can receive gets the key until one stops
// the event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    const std::vector<Recipient> recipients = ordered(EventListener::Type::Keyboard);
    Event event;
    for (const Recipient& recipient : recipients) {
        if (event.isStopped()) break;
        auto* listener = static_cast<KeyboardListener*>(recipient.listener.get());
        if (!canReceive(*listener)) continue;
        ActingScope acting(recipient.node.get());
        if (pressed && listener->onKeyPressed) listener->onKeyPressed(key, &event);
        if (!pressed && listener->onKeyReleased) listener->onKeyReleased(key, &event);
    }
}

}  // namespace engine
