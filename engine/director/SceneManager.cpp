#include "engine/director/SceneManager.h"

#include <algorithm>
#include <typeinfo>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/Transition.h"
#include "engine/log/TraceKinds.h"
#include "engine/platform/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
// The class name of a scene's content (the layer a createScene wrapped), for the trace.
std::string sceneLabel(const Scene& scene) {
    const Node* shown = scene.getChildren().empty() ? &scene : scene.getChildren().front();
    return traceClassName(typeid(*shown));
}
}  // namespace

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    end();
}

void SceneManager::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void SceneManager::replaceScene(Scene* scene) {
    if (!scene || scene == next_) return;
    // The running scene's way out has begun: from now on it starts no sound (Node::beginLeaving).
    if (running_ && running_ != scene) running_->beginLeaving();
    // Each scene asks for its sound effects while it is built, before it is asked to come. Once a scene
    // (not a transition handing over) is on its way out it starts no sound: at the end of the frame the
    // effects nobody asked for since the scene before it was asked to come leave the audio cache.
    if (!dynamic_cast<TransitionScene*>(running_)) dropEffectsAfterFrame_ = true;
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void SceneManager::pause() {
    paused_ = true;
}
void SceneManager::resume() {
    paused_ = false;
}

void SceneManager::end() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
}

void SceneManager::setFrameSize(Size pixels) {
    if (pixels.width > 0 && pixels.height > 0) frameSize_ = pixels;
}

void SceneManager::setDesignResolutionSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    designSet_ = true;
}

Size SceneManager::getWinSize() const {
    return designSet_ ? designSize_ : frameSize_;
}

Vec2 SceneManager::getFitScale() const {
    const Size win = getWinSize();
    return {frameSize_.width / win.width, frameSize_.height / win.height};
}

Vec2 SceneManager::convertToGL(Vec2 view) const {
    const Vec2 scale = getFitScale();
    return {view.x / scale.x, getWinSize().height - view.y / scale.y};
}

Vec2 SceneManager::convertToView(Vec2 gl) const {
    const Vec2 scale = getFitScale();
    return {gl.x * scale.x, (getWinSize().height - gl.y) * scale.y};
}

void SceneManager::setRenderBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
}

void SceneManager::setNextScene() {
    Scene* incoming = next_;
    next_ = nullptr;
    const bool incomingIsTransition = dynamic_cast<TransitionScene*>(incoming) != nullptr;
    Trace& trace = context().trace();
    if (trace.enabled()) {
        if (const auto* transition = dynamic_cast<TransitionScene*>(incoming)) {
            trace.record(TraceEvent(trace::kTransitionStarted)
                             .add("scene", sceneLabel(*transition->getInScene()))
                             .add("type", traceClassName(typeid(*transition)))
                             .add("seconds", transition->getDuration()));
        } else {
            trace.record(TraceEvent(trace::kSceneReplaced).add("scene", sceneLabel(*incoming)));
        }
    }
    Scene* old = running_;
    running_ = incoming;
    copiesReleasedFor_ = nullptr;
    if (old) {
        // A transition takes over its outgoing scene and exits it when it ends.
        if (!incomingIsTransition) {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
            // Once the nodes of the scene that left are gone (after this frame's pool), the pictures
            // only it showed leave the texture cache; the next scene has loaded its own by now.
            purgeTexturesAfterFrame_ = true;
        }
        old->release();
    }
    // The incoming scene of a finished transition is already running.
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

void SceneManager::mainLoop(float dt) {
    Context& engine = context();
    ++frames_;
    gameTime_ += dt;
    engine.trace().setClock(frames_, gameTime_);
    // The audio clock covers the frame's interval first: sounds started below begin at its end.
    engine.audio().advance(dt);
    if (next_) setNextScene();
    if (!paused_) {
        engine.actions().update(dt);
        engine.scheduler().update(dt);
    }
    if (drawing_ && running_) {
        visitInto(*running_, drawList_);
        releaseCopiesOfHiddenScene();
        if (backend_) backend_->drawFrame(drawList_);
    }
    engine.pool().drain();
    engine.textures().finishDecodes(false);
    if (purgeTexturesAfterFrame_) {
        purgeTexturesAfterFrame_ = false;
        engine.textures().removeUnusedTextures();
    }
    if (dropEffectsAfterFrame_) {
        dropEffectsAfterFrame_ = false;
        engine.audio().dropEffectsNotAskedAhead();
    }
}

void SceneManager::releaseCopiesOfHiddenScene() {
    // Once a transition has hidden the scene it leaves, nothing draws that scene's pictures again: their
    // GPU copies go before the incoming scene's first frame uploads its own.
    auto* transition = dynamic_cast<TransitionScene*>(running_);
    if (!transition || transition == copiesReleasedFor_ || transition->getOutScene()->isVisible()) return;
    copiesReleasedFor_ = transition;
    drawnTextures_.clear();
    for (const DrawBatch& batch : drawList_.batches()) {
        if (batch.texture) drawnTextures_.push_back(batch.texture);
    }
    std::sort(drawnTextures_.begin(), drawnTextures_.end());
    context().textures().releaseGpuCopiesExcept(drawnTextures_);
}

void SceneManager::visitInto(Node& root, DrawList& list) {
    list.clear();
    const AffineTransform parent =
        root.getParent() ? root.getParent()->getNodeToWorldTransform() : AffineTransform::identity();
    root.visit(list, parent);
    list.finish();
}

std::vector<Node*> SceneManager::inputRoots() const {
    if (!running_) return {};
    return {running_};
}

}  // namespace engine
