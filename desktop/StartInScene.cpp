// Depends on: the game's scene start and care touches; the engine's context, scene manager, audio,
// events and input delivery.
#include "StartInScene.h"

#include "Brith_care.h"
#include "CareTouches.h"
#include "HintAnimation.h"
#include "SceneStart.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/InputPlayback.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/scene/Layer.h"

namespace marevelle::desktop {

namespace {

// Longest the game may keep input off between two tasks.
constexpr int kInputWaitFrames = 600;

class FastForward {
public:
    explicit FastForward(engine::Context& context) : context_(context), scenes_(context.sceneManager()) {}

    void step() {
        scenes_.setDrawingEnabled(false);
        scenes_.mainLoop(static_cast<float>(scenes_.getAnimationInterval()));
    }
    bool waitForInput() {
        for (int frame = 0; frame < kInputWaitFrames && !context_.events().isEnabled(); ++frame) step();
        return context_.events().isEnabled();
    }
    // As a child does: the next task once its hint shows. Done sooner, the task would leave its hint's
    // pending reveal behind, and the hint would point at a tool already used.
    bool waitForHint(const Brith_care& care) {
        for (int frame = 0; frame < kInputWaitFrames && !hintShowing(care); ++frame) step();
        return hintShowing(care);
    }
    static bool hintShowing(const Brith_care& care) {
        for (engine::Node* child : care.getChildren()) {
            if (dynamic_cast<HintAnimation*>(child) && child->isVisible()) return true;
        }
        return false;
    }
    void touch(engine::InputKind kind, engine::Vec2 design) {
        engine::InputEvent event;
        event.kind = kind;
        event.view = scenes_.convertToView(design);
        event.frame = scenes_.getTotalFrames();
        engine::deliverInput(event, {});
    }
    // As the harness's tap and drag do: a tap has no frame between down and up, a drag a frame a point.
    void play(const care_touches::CareTouch& touch) {
        using engine::InputKind;
        if (touch.path.empty()) return;
        this->touch(InputKind::TouchBegan, touch.path.front());
        if (!touch.tap) {
            for (size_t i = 1; i < touch.path.size(); ++i) {
                step();
                this->touch(InputKind::TouchMoved, touch.path[i]);
            }
        }
        this->touch(InputKind::TouchEnded, touch.tap ? touch.path.front() : touch.path.back());
    }
    Brith_care* birthCare() const {
        engine::Scene* running = scenes_.getRunningScene();
        if (!running) return nullptr;
        for (engine::Node* child : running->getChildren()) {
            if (auto* scene = dynamic_cast<Brith_care*>(child)) return scene;
        }
        return nullptr;
    }

private:
    engine::Context& context_;
    engine::SceneManager& scenes_;
};

}  // namespace

std::optional<std::string> sceneStartProblem(const std::string& name, uint32_t at) {
    const std::optional<StartScene> scene = StartSceneNamed(name);
    if (!scene)
        return "there is no scene \"" + name + "\" to start in (the scenes: " + StartSceneNames() + ")";
    if (at != 0 && *scene != StartScene::BirthCare)
        return "--at counts the care tasks: it goes with --scene birth-care only";
    if (at > static_cast<uint32_t>(care_touches::kTasks))
        return "--at " + std::to_string(at) + " is out of range: the birth care has tasks 1 to " +
               std::to_string(care_touches::kTasks);
    return std::nullopt;
}

bool startInScene(engine::Context& context, const std::string& name, uint32_t at) {
    const StartScene scene = StartSceneNamed(name).value_or(StartScene::Splash);
    engine::SceneManager& scenes = context.sceneManager();
    const bool drawing = scenes.isDrawingEnabled();
    // A sound device would play every sound of the skipped tasks at once afterwards.
    const bool device = context.audio().hasDevice();
    if (device) context.audio().closeDevice();
    RunStartScene(scene);
    FastForward forward(context);
    forward.step();
    OpenOverStartScene(scene);
    bool done = true;
    for (uint32_t task = 1; task < at && done; ++task) {
        Brith_care* care = forward.birthCare();
        done = care && forward.waitForHint(*care) && forward.waitForInput();
        if (done) forward.play(care_touches::touchFor(*care, static_cast<Brith_care::Task>(task - 1)));
    }
    if (done && at > 1) done = forward.waitForHint(*forward.birthCare()) && forward.waitForInput();
    scenes.setDrawingEnabled(drawing);
    if (device) context.audio().openDevice();
    if (!done) {
        engine::logError("launcher: the birth care did not get to task %u", at);
        return false;
    }
    engine::log("launcher: started in the scene %s%s", name.c_str(),
                at > 1 ? (" at task " + std::to_string(at)).c_str() : "");
    return true;
}

}  // namespace marevelle::desktop
