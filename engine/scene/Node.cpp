#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/log/TraceEvent.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
// Orders siblings and stamps draw order changes; it only ever grows, so sharing it across contexts
// is harmless.
uint64_t nextSerial() {
    static uint64_t counter = 0;
    return ++counter;
}

// The children as a walk starts, each held so that no callback can free one under the walk.
std::vector<RefPtr<Node>> heldCopy(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}
}  // namespace

Node* Node::create() {
    return createObject<Node>();
}

Node::Node() : orderStamp_(nextSerial()) {}

Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    if (Context* context = Context::currentOrNull()) {
        context->scheduler().unscheduleAllForTarget(this);
        removeListeners();
    }
}

// --- Transform -----------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
    toParentStale_ = true;
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    toParentStale_ = true;
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
    toParentStale_ = true;
}
void Node::setScale(float scale) {
    setScale(scale, scale);
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    toParentStale_ = true;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    toParentStale_ = true;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    toParentStale_ = true;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    toParentStale_ = true;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Kept until a setter changes what it is made of: most nodes stand still most frames.
    if (toParentStale_) {
        const Vec2 anchor = getAnchorPointInPoints();
        // Position names where the anchor sits; layers and scenes place their lower-left corner instead.
        const Vec2 pivot = ignoreAnchorForPosition_ ? position_ + anchor : position_;
        toParent_ = AffineTransform::translation(pivot.x, pivot.y) * AffineTransform::rotation(-rotation_) *
                    AffineTransform::scaling(scaleX_, scaleY_) *
                    AffineTransform::translation(-anchor.x, -anchor.y);
        toParentStale_ = false;
    }
    return toParent_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* node = parent_; node; node = node->parent_) {
        transform = node->getNodeToParentTransform() * transform;
    }
    return transform;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    const Rect box = getBoundingBox();
    return parent_ ? parent_->getNodeToWorldTransform().applyToRect(box) : box;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

bool Node::convertToNodeSpaceChecked(Vec2 worldPoint, Vec2& nodePoint) const {
    const auto inverse = getNodeToWorldTransform().inverse();
    if (!inverse) return false;
    nodePoint = inverse->apply(worldPoint);
    return std::isfinite(nodePoint.x) && std::isfinite(nodePoint.y);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    Vec2 nodePoint;
    if (convertToNodeSpaceChecked(worldPoint, nodePoint)) return nodePoint;
    // Far outside any box, but finite, so hit tests simply fail.
    return {-1e30f, -1e30f};
}

// --- Hierarchy -----------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZ_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    if (child->parent_) {
        logError("addChild: %s already has a parent (%s); remove it first", describe(*child).c_str(),
                 describe(*child->parent_).c_str());
        return;
    }
    if (child == this) {
        logError("addChild: %s cannot be its own child", describe(*child).c_str());
        return;
    }
    // A root added under one of its own descendants would make a loop of parents.
    for (const Node* above = parent_; above; above = above->parent_) {
        if (above == child) {
            logError("addChild: %s is an ancestor of %s and cannot be its child", describe(*child).c_str(),
                     describe(*this).c_str());
            return;
        }
    }
    insertChild(child, localZOrder);
    // A node that is leaving does not enter new children: nothing would ever make them exit.
    if (running_ && !exiting_) {
        RefPtr<Node> keep(child);  // its onEnter may remove it
        child->onEnter();
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZ) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = nextSerial();
    if (!children_.empty()) {
        const Node* last = children_.back();
        if (last->localZ_ > localZ) childrenUnsorted_ = true;
    }
    children_.push_back(child);
    markDrawOrderChanged();
}

void Node::markDrawOrderChanged() {
    getSceneRoot()->orderStamp_ = nextSerial();
}

void Node::sortChildren() {
    if (!childrenUnsorted_) return;
    // Insertion sort: the list is nearly sorted (one child moved), and unlike stable_sort it needs no
    // buffer, so a frame that reorders children allocates nothing. Arrival stamps are unique, so the
    // order is total and any sort gives the same list.
    auto before = [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    };
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* child = children_[i];
        size_t j = i;
        for (; j > 0 && before(child, children_[j - 1]); --j) children_[j] = children_[j - 1];
        children_[j] = child;
    }
    childrenUnsorted_ = false;
}

void Node::setLocalZOrder(int z) {
    if (localZ_ == z) return;
    localZ_ = z;
    arrival_ = nextSerial();  // goes after its new equals, as if just added
    if (parent_) parent_->childrenUnsorted_ = true;
    markDrawOrderChanged();
}

void Node::setGlobalZOrder(float z) {
    if (globalZ_ == z) return;
    globalZ_ = z;
    markDrawOrderChanged();
}

void Node::detachChild(std::vector<Node*>::iterator position, bool cleanup) {
    // The child leaves the list before its callbacks run, so removing it again from them does nothing;
    // it keeps its parent until they are done. Both stay alive whatever the callbacks remove.
    RefPtr<Node> keepThis(this);
    Node* child = *position;
    children_.erase(position);
    markDrawOrderChanged();
    child->orderStamp_ = nextSerial();  // now a root of its own
    if (child->running_ && !child->exiting_) {
        child->onExitTransitionDidStart();
        child->exitOnce();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::exitOnce() {
    if (!running_ || exiting_) return;
    exiting_ = true;
    onExit();
    exiting_ = false;
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(it, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.end() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

std::string Node::describe(const Node& node) {
    const std::string type = traceClassName(typeid(node));
    return node.name_.empty() ? type : type + " \"" + node.name_ + "\"";
}

bool Node::isLeaving() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (node->leaving_) return true;
    }
    return false;
}

bool Node::hasExitStarted() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (node->exitStarted_) return true;
    }
    return false;
}

namespace {
Node* gActing = nullptr;
}  // namespace

Node* actingNode() {
    return gActing;
}

ActingScope::ActingScope(Node* node) : previous_(gActing) {
    gActing = node;
}

ActingScope::~ActingScope() {
    gActing = previous_;
}

Node* Node::getSceneRoot() {
    Node* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

// --- Lifecycle -----------------------------------------------------------------------------------
// Every walk goes over a held copy of the children: callbacks may add, remove or free anything.

void Node::onEnter() {
    running_ = true;
    leaving_ = false;
    exitStarted_ = false;
    Context& engine = context();
    engine.scheduler().resumeTarget(this);
    resumeActions();
    for (const RefPtr<Node>& child : heldCopy(children_)) {
        if (!running_) break;  // a callback removed this node: its subtree has exited
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : heldCopy(children_)) {
        if (!running_) break;
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    leaving_ = true;
    exitStarted_ = true;
    for (const RefPtr<Node>& child : heldCopy(children_)) {
        if (child->parent_ == this && child->running_) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    exiting_ = true;
    for (const RefPtr<Node>& child : heldCopy(children_)) {
        if (child->parent_ == this) child->exitOnce();
    }
    Context& engine = context();
    engine.scheduler().pauseTarget(this);
    pauseActions();
    running_ = false;
    exiting_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    removeListeners();
    for (const RefPtr<Node>& child : heldCopy(children_)) child->cleanup();
}

// --- Timers --------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    context().scheduler().scheduleUpdate(
        this, 0,
        [this](float dt) {
            ActingScope acting(this);
            update(dt);
        },
        !running_);
}

void Node::unscheduleUpdate() {
    context().scheduler().unscheduleUpdate(this);
}

void Node::scheduleKey(const TimerKey& key, std::function<void(float)> callback, float interval,
                       uint32_t repeat, float delay) {
    auto fire = [this, callback = std::move(callback)](float dt) {
        if (hasExitStarted()) return;
        ActingScope acting(this);
        callback(dt);
    };
    context().scheduler().schedule(this, key, std::move(fire), interval, repeat, delay, !running_);
}

void Node::unscheduleKey(const TimerKey& key) {
    context().scheduler().unschedule(this, key);
}

bool Node::isScheduledKey(const TimerKey& key) const {
    return context().scheduler().isScheduled(this, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    scheduleKey(TimerKey::named(key), std::move(callback), 0, 0, delay);
}

void Node::schedule(std::function<void(float)> callback, float interval, uint32_t repeat, float delay,
                    const std::string& key) {
    scheduleKey(TimerKey::named(key), std::move(callback), interval, repeat, delay);
}

void Node::unscheduleAllCallbacks() {
    context().scheduler().unscheduleAllForTarget(this);
}

// --- Drawing -------------------------------------------------------------------------------------

void Node::collectDrawOrder(std::vector<Node*>& out) {
    sortChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->collectDrawOrder(out);
    out.push_back(this);
    for (; i < children_.size(); ++i) children_[i]->collectDrawOrder(out);
}

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    sortChildren();
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    size_t i = 0;
    // Each child is held while it draws, so a draw that changes the tree cannot free what is drawing.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        RefPtr<Node>(children_[i])->visit(list, toWorld);
    draw(list, toWorld);
    for (; i < children_.size(); ++i) RefPtr<Node>(children_[i])->visit(list, toWorld);
}

}  // namespace engine
