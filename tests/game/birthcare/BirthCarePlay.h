// A player of the birth care scene on the harness: runs the scene with the game globals as launch
// leaves them and does each of the twelve tasks with real touches (a tap, or a press, a drag along a
// path and a release), waiting for input to come back first. Shared by the tests, the screenshot
// tool and the benchmark.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../GameGlobalsAfterLaunch.h"
#include "Brith_care.h"
#include "CareTouches.h"
#include "GameGlobals.h"
#include "SceneStart.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace birthcare_test {

using Task = Brith_care::Task;
using engine::Vec2;

// Where the finger goes for each drag, and the touches of each task (shared with the launcher).
using namespace care_touches;

// A node of the scene by name: the scene names the nodes only one task uses as their members
// ("scissors_panel", "hint_scale", ...).
template <class T = engine::Sprite>
T* named(const engine::Node& scene, const std::string& name) {
    return dynamic_cast<T*>(scene.findDescendantByName(name));
}

class Play {
public:
    explicit Play(engine::testing::Harness::Options options = {}) : harness(options) {
        resetGameGlobalsAfterLaunch();
        harness.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
    }
    ~Play() { resetGameGlobalsAfterLaunch(); }

    // Runs a fresh scene, as the launcher's --scene does; scene time 0 is the frame it takes over.
    Brith_care* start() {
        RunStartScene(StartScene::BirthCare);
        harness.advanceFrames(1);
        start_ = harness.time();
        next_ = 0;
        return scene();
    }
    Brith_care* scene() const { return harness.findFirst<Brith_care>(); }
    // A node of the running scene by name (see named).
    template <class T = engine::Sprite>
    T* node(const std::string& name) const {
        return named<T>(*scene(), name);
    }
    double now() const { return harness.time() - start_; }
    double startTime() const { return start_; }
    void advanceTo(double seconds) {
        while (now() < seconds - 1e-9) harness.advanceFrames(1);
    }
    void advance(double seconds) { advanceTo(now() + seconds); }
    bool inputOn() { return harness.engine().events().isEnabled(); }
    // Steps until touches are accepted again (at most 10 s); false when they never are.
    bool waitForInput() {
        for (int frame = 0; frame < 600 && !inputOn(); ++frame) harness.advanceFrames(1);
        return inputOn();
    }

    static Vec2 middle(const engine::Node* node) { return care_touches::middle(node); }

    // Presses at `from`, moves one frame at a time along a straight line to `to` in `moves` steps, and
    // releases there unless told not to.
    void dragLine(Vec2 from, Vec2 to, int moves = 8, bool release = true) {
        harness.drag(linePath(from, to, moves), release);
    }
    // Rubs the duster over the face: `moves` move events wobbling a point around the finger spot.
    void rub(Vec2 from, int moves, bool release = true) { harness.drag(rubPath(from, moves), release); }

    // Does the task with real touches, after waiting for input; the caller has done the earlier ones.
    void doTask(Task task) {
        waitForInput();
        const CareTouch touch = touchFor(*scene(), task);
        if (touch.tap)
            harness.tap(touch.path.front());
        else
            harness.drag(touch.path);
        next_ = static_cast<int>(task) + 1;
    }
    // Does every task not yet done, up to and including `last`.
    void doTasksUpTo(Task last) {
        for (int task = next_; task <= static_cast<int>(last); ++task) doTask(static_cast<Task>(task));
    }

    engine::testing::Harness harness;

private:
    double start_ = 0;
    int next_ = 0;
};

}  // namespace birthcare_test
