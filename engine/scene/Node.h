// The scene graph node.
//
// Lifecycle, in the order the engine keeps it:
//   onEnter                     parent first, when the node joins a running tree (or its scene runs);
//   onEnterTransitionDidFinish  parent first, right after onEnter (after the transition, for a scene);
//   onExitTransitionDidStart    children first, when the node or its scene starts to leave;
//   onExit                      children first, once for every onEnter;
//   cleanup                     when removed with cleanup or its scene is gone: stops the node's own
//                               timers, actions and listeners, then its children's.
// A node that is not running (not yet entered, or its scene gone) has its timers, actions and input
// listeners paused. Children are retained by their parent.
//
// Tree changes during a walk. Any callback (lifecycle, touch, key, timer, action) may add, remove or
// move any node, its own node, its parent and the scene's content included, and may replace the scene.
// Every walk holds a reference on the nodes it has yet to reach, so nothing is freed under it, and:
// - a node removed during a walk gets no more calls from it (a removed node exits at once);
// - a node added during a walk is entered at once when its new parent runs, and the walk in progress
//   does not reach it; a node that is exiting enters no new children;
// - removing a node whose exit is already under way does not exit it twice;
// - draw should not change the tree; one that does is safe, but its frame may show the change in part.
//
// Positions are design points, rotation degrees clockwise, opacity 0..255.
// Depends on: base (Ref, Math), scene/DrawList, scheduler (the action and listener members are defined
// by engine/actions and engine/input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawList.h"
#include "engine/scheduler/TimerKey.h"

namespace engine {

class Action;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Create pattern: an empty node, autoreleased.
    static Node* create();
    virtual bool init() { return true; }

    // --- Transform -----------------------------------------------------------------------------
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Normalised anchor: (0, 0) lower left, (0.5, 0.5) centre.
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    // Sets both scales. Negative scales mirror.
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (also what a uniform scale reads back as).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Layers and scenes sit by their lower-left corner whatever their anchor, but still scale and
    // rotate about it.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // Parent space <- node space.
    AffineTransform getNodeToParentTransform() const;
    // World (scene) space <- node space.
    AffineTransform getNodeToWorldTransform() const;
    // The box of the content in the parent's space.
    virtual Rect getBoundingBox() const;
    // The same box in world (scene) space: what the player sees under every ancestor's transform.
    Rect getWorldBoundingBox() const;
    // Space conversion. A singular transform (e.g. scale 0) gives NaN-free "no hit" coordinates:
    // see convertToNodeSpaceChecked.
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // World point into this node's space; a point far outside every box when the transform is singular.
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // World point into this node's space, or false when the node's transform cannot be inverted.
    bool convertToNodeSpaceChecked(Vec2 worldPoint, Vec2& nodePoint) const;

    // --- Look ----------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // 0..255; does not cascade to children.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Tint; does not cascade to children.
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }

    // --- Identity ------------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    // Opaque pointer for the game; not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- Hierarchy -----------------------------------------------------------------------------
    // Adds a child above its siblings of the same local z (ties keep arrival order). Retains it.
    // Adding a child that already has a parent, or one of this node's ancestors, logs an error naming
    // both nodes and does nothing.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes the child; with cleanup its timers, actions and listeners go too.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // The first child with the tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the subtree (this node excluded) by name; null when absent.
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Local z order among siblings. A new value puts the node after its siblings of that z (drawn above
    // them, touched before them), as if it had just been added; the same value changes nothing.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Global z order across the whole scene: drawn after everything of lower global z.
    void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return globalZ_; }
    // How log lines name a node: its class and its name when it has one (Sprite "towel").
    static std::string describe(const Node& node);
    // The root of the tree this node is in (the scene when it is in one; itself when it has no parent).
    Node* getSceneRoot();
    // Called on a root: a serial that changes whenever the draw order of its tree may have changed (a
    // node added or removed, a local or global z changed). Serials never repeat, even across roots.
    virtual uint64_t drawOrderStamp() const { return orderStamp_; }

    // --- Lifecycle -----------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops timers, actions and listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Leaving: the node's scene is on its way out (the scene manager was asked for another scene, a
    // way out that leaves a moment later said so, or its exit transition started). A leaving scene
    // starts no sound: its pictures run on through the fade, its voices and effects do not. Once its
    // exit transition has started, its timers do not fire either. Both end when the node enters again.
    void beginLeaving() { leaving_ = true; }
    // This node or one above it is leaving / has started its exit transition.
    bool isLeaving() const;
    bool hasExitStarted() const;

    // --- Timers --------------------------------------------------------------------------------
    // Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // A member-function timer fired once after `delay` seconds, keyed by the member itself; scheduling
    // it again replaces the pending one (it then fires once, at the new time). The member takes the
    // elapsed time, or nothing.
    template <class T>
    void scheduleOnce(void (T::*member)(float), float delay) {
        scheduleMember(member, 0, 0, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*member)(), float delay) {
        scheduleMember(member, 0, 0, delay);
    }
    // A member-function timer every `interval` seconds (0: every frame), `repeat` extra times
    // (kRepeatForever: until cancelled), first after `delay`.
    template <class T>
    void schedule(void (T::*member)(float), float interval = 0, uint32_t repeat = kRepeatForever,
                  float delay = 0) {
        scheduleMember(member, interval, repeat, delay);
    }
    // Cancels the member's timer (either form); nothing when none is pending.
    template <class T, class... Elapsed>
    void unschedule(void (T::*member)(Elapsed...)) {
        unscheduleKey(TimerKey::of(member));
    }
    template <class T, class... Elapsed>
    bool isScheduled(void (T::*member)(Elapsed...)) const {
        return isScheduledKey(TimerKey::of(member));
    }
    // A lambda timer under a name (same replace rules as member timers).
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, uint32_t repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key) { unscheduleKey(TimerKey::named(key)); }
    bool isScheduled(const std::string& key) const { return isScheduledKey(TimerKey::named(key)); }
    // Cancels every timer and the per-frame update of this node.
    void unscheduleAllCallbacks();

    static constexpr uint32_t kRepeatForever = 0xffffffffu;

    // --- Actions -------------------------------------------------------------------------------
    // Defined by the actions module (engine/actions/NodeActions.cpp), which acts on nodes: the scene
    // module includes nothing of it.
    // Runs the action on this node; returns it. Null is ignored.
    Action* runAction(Action* action);
    // Removes every action of this node without calling their stop.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Drawing -------------------------------------------------------------------------------
    // Visits the subtree: children below z 0, this node, children at z >= 0. Invisible subtrees skip.
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
    // Draws this node's own content with its node-to-world transform (nothing for a plain node).
    virtual void draw(DrawList& /*list*/, const AffineTransform& /*nodeToWorld*/) {}
    // Appends the subtree (this node included, visible or not) in draw order, bottom first.
    virtual void collectDrawOrder(std::vector<Node*>& out);
    // Colour × opacity of this node as a vertex colour.
    Color4B displayColor() const { return {color_.r, color_.g, color_.b, opacity_}; }

    Node();

protected:
    ~Node() override;

    // Re-sorts children by local z then arrival when needed.
    void sortChildren();

private:
    template <class T, class... Elapsed>
    void scheduleMember(void (T::*member)(Elapsed...), float interval, uint32_t repeat, float delay) {
        T* self = static_cast<T*>(this);
        scheduleKey(
            TimerKey::of(member),
            [self, member](float dt) {
                if constexpr (sizeof...(Elapsed) == 0) {
                    (self->*member)();
                } else {
                    (self->*member)(dt);
                }
            },
            interval, repeat, delay);
    }
    void scheduleKey(const TimerKey& key, std::function<void(float)> callback, float interval,
                     uint32_t repeat, float delay);
    void unscheduleKey(const TimerKey& key);
    bool isScheduledKey(const TimerKey& key) const;
    void insertChild(Node* child, int localZ);
    // Gives the tree's root a new draw order stamp.
    void markDrawOrderChanged();
    void detachChild(std::vector<Node*>::iterator position, bool cleanup);
    // onExit, unless the node is not running or its exit is already under way.
    void exitOnce();
    // The actions of this node held or let run again, as it leaves or enters (engine/actions).
    void pauseActions();
    void resumeActions();
    // Drops the touch and key listeners bound to this node (engine/input/NodeListeners.cpp).
    void removeListeners();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    // getNodeToParentTransform's last result, made again after any of the above changes.
    mutable AffineTransform toParent_;
    mutable bool toParentStale_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    float globalZ_ = 0;
    uint64_t orderStamp_;
    bool childrenUnsorted_ = false;
    bool running_ = false;
    bool exiting_ = false;
    bool leaving_ = false;
    bool exitStarted_ = false;
};

// The node whose timer, update, action or input listener runs now, or null: what started whatever
// that callback starts. Callbacks nest (a timer that runs an action at once): the innermost counts.
Node* actingNode();
class ActingScope {
public:
    explicit ActingScope(Node* node);
    ~ActingScope();
    ActingScope(const ActingScope&) = delete;
    ActingScope& operator=(const ActingScope&) = delete;

private:
    Node* previous_;
};

}  // namespace engine
