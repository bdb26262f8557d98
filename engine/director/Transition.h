// Scene transitions. A transition is a scene that holds the incoming and outgoing scenes for its
// duration. When it starts it switches input off for the whole application and enters the incoming
// scene (so that scene's timers count from the transition's start); when it ends input is on again
// and the incoming scene becomes the running scene at the next frame. One cut short by another replace
// exits the incoming scene too and stops the actions of its own nodes (the covers and masks over the
// scenes).
// Depends on: scene/Layer, director/SceneManager.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // The running scene becomes the outgoing one. Null incoming scene fails.
    bool initWithDuration(float seconds, Scene* incoming);
    ~TransitionScene() override;

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    // Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();
    // Ends the transition: the incoming scene takes over at the next frame.
    void finish();
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
    void collectDrawOrder(std::vector<Node*>& out) override;
    // Covers the incoming and outgoing scenes too.
    uint64_t drawOrderStamp() const override;

protected:
    // Whether the incoming scene draws above the outgoing one.
    virtual bool inSceneOnTop() const { return true; }

private:
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0;
    bool finished_ = false;
};

// The engine's plain fade: a colour covers the outgoing scene, the scenes swap, the colour uncovers
// the incoming one; half the duration each way.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float seconds, Scene* incoming, Color3B color = Color3B::BLACK);
    using TransitionScene::init;
    bool init(float seconds, Scene* incoming, Color3B color);
    void onEnter() override;
    void onExit() override;

private:
    Color3B color_;
};

}  // namespace engine
