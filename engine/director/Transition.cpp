/*
 * Runs the change from one scene to another as a scene of its own that holds a reference to both.
 * Entering it turns input off, tells the outgoing scene that it is leaving and enters the incoming
 * one; drawing visits the two scenes in the order inSceneOnTop gives. finish asks the scene
 * manager to put the incoming scene in the transition's place, and the finished_ flag it sets then
 * tells onExit and cleanup whether that scene lives on or is torn down too. TransitionFade adds a
 * colour layer whose action sequence swaps the scenes halfway and calls finish at its end.
 */
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/actions/Containers.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/log/TraceKinds.h"

namespace engine {

namespace {
constexpr int kFadeLayerTag = 0x7ADE;
}

bool TransitionScene::initWithDuration(float seconds, Scene* incoming) {
    if (!incoming) {
        logError("transition: no incoming scene");
        return false;
    }
    Scene* running = context().sceneManager().getRunningScene();
    if (incoming == running) {
        logError("transition: the incoming scene is already running");
        return false;
    }
    Scene::init();
    duration_ = seconds > 0 ? seconds : 0;
    in_ = incoming;
    in_->retain();
    // With no running scene an empty one stands in, so the other methods can use out_ without a
    // null check.
    out_ = running ? running : Scene::create();
    out_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::hideOutShowIn() {
    in_->setVisible(true);
    out_->setVisible(false);
}

void TransitionScene::finish() {
    // A repeated call does nothing, so the replacement is asked for and traced once.
    if (finished_) return;
    finished_ = true;
    hideOutShowIn();
    Trace& trace = context().trace();
    if (trace.enabled()) trace.record(TraceEvent(trace::kTransitionFinished));
    context().sceneManager().replaceScene(in_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    context().events().setEnabled(false);
    if (out_->isRunning()) out_->onExitTransitionDidStart();
    if (!in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    context().events().setEnabled(true);
    // The outgoing scene was only told in onEnter that it is leaving; its real exit waits until
    // here, so it keeps running under the transition.
    if (out_->isRunning()) out_->onExit();
    if (finished_) {
        in_->onEnterTransitionDidFinish();
    } else {
        // Cut short by another replace: the incoming scene never takes over, and what the transition's
        // own nodes run stops (paused off the tree it would wait for ever, holding them).
        if (in_->isRunning()) {
            in_->onExitTransitionDidStart();
            in_->onExit();
        }
        for (Node* child : getChildren()) child->stopAllActions();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    out_->cleanup();
    // After finish the incoming scene carries on as the running scene, so cleaning it up here
    // would end what it has already started.
    if (!finished_) in_->cleanup();
}

void TransitionScene::draw(DrawList& list, const AffineTransform& /*nodeToWorld*/) {
    Scene* below = inSceneOnTop() ? out_ : in_;
    Scene* above = inSceneOnTop() ? in_ : out_;
    below->visit(list, AffineTransform::identity());
    above->visit(list, AffineTransform::identity());
}

void TransitionScene::collectDrawOrder(std::vector<Node*>& out) {
    (inSceneOnTop() ? out_ : in_)->collectDrawOrder(out);
    (inSceneOnTop() ? in_ : out_)->collectDrawOrder(out);
    Scene::collectDrawOrder(out);
}

uint64_t TransitionScene::drawOrderStamp() const {
    // Stamps only grow: the largest changes whenever any of the three trees changes.
    return std::max({Scene::drawOrderStamp(), in_->drawOrderStamp(), out_->drawOrderStamp()});
}

TransitionFade* TransitionFade::create(float seconds, Scene* incoming, Color3B color) {
    return createObject<TransitionFade>(seconds, incoming, color);
}

bool TransitionFade::init(float seconds, Scene* incoming, Color3B color) {
    color_ = color;
    return initWithDuration(seconds, incoming);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    // The incoming scene has been entered and its timers count, but it stays hidden until the
    // sequence swaps the scenes.
    getInScene()->setVisible(false);
    ColorLayer* cover = ColorLayer::create({color_.r, color_.g, color_.b, 0});
    addChild(cover, 2, kFadeLayerTag);
    const float half = getDuration() / 2;
    // With a duration of 1 the colour rises for 0.5 s, the scenes swap under it, and it clears for
    // 0.5 s before finish. The lambdas hold a bare this, so the sequence must not outlive the
    // transition.
    cover->runAction(Sequence::create({FadeIn::create(half), Call::create([this] { hideOutShowIn(); }),
                                       FadeOut::create(half), Call::create([this] { finish(); })}));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    // Must follow the base onExit, which stops the actions of the children of a transition cut
    // short; a cover removed earlier would be missed by that loop.
    removeChildByTag(kFadeLayerTag, false);
}

}  // namespace engine
