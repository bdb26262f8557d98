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
#include "GameGlobals.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace birthcare_test {

using Task = Brith_care::Task;
using engine::Vec2;

// Where the finger goes for each drag: the target's middle minus the offset at which the tool hangs.
inline constexpr Vec2 kCutFinger{391, 119};      // scissors 160 above, cut mark (366, 254, 50, 50)
inline constexpr Vec2 kWipeFinger{306, 165};     // duster 160 above the sweat marker (306, 325)
inline constexpr Vec2 kSampleFinger{275, 160};   // syringe panel 150 above, (250, 285, 50, 50)
inline constexpr Vec2 kMachineFinger{810, 317};  // sample syringe (30, 150) off, (790, 442, 100, 50)
inline constexpr Vec2 kHeartFinger{302, 240};    // probe 100 above, (295, 333, 25, 25)
inline constexpr Vec2 kInjectFinger{275, 160};   // injection syringe 150 above, (250, 285, 50, 50)
inline constexpr Vec2 kScaleFinger{622, 483};    // the baby itself, (612, 473, 20, 20)
inline constexpr Vec2 kCoverFinger{275, 180};    // towel 130 above, (250, 285, 50, 50)
inline constexpr Vec2 kBedFinger{614, 154};      // the baby itself, (489, 79, 250, 150)
inline constexpr int kWipeMoves = 52;            // 51 to fade the sweat, one more to finish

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
        harness.engine().files().setSearchPaths({MARVELLE_ASSETS_DIR});
    }
    ~Play() { resetGameGlobalsAfterLaunch(); }

    // Runs a fresh scene; scene time 0 is the frame it takes over.
    Brith_care* start() {
        harness.runScene(Brith_care::createScene());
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

    // The middle of a node's box (design points: the layout factors are 1).
    static Vec2 middle(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    // Presses at `from`, moves one frame at a time along a straight line to `to` in `moves` steps, and
    // releases there unless told not to.
    void dragLine(Vec2 from, Vec2 to, int moves = 8, bool release = true) {
        std::vector<Vec2> path{from};
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            path.push_back(from + (to - from) * t);
        }
        harness.drag(path, release);
    }
    // Rubs the duster over the face: `moves` move events wobbling a point around the finger spot.
    void rub(Vec2 from, int moves, bool release = true) {
        std::vector<Vec2> path{from};
        for (int i = 0; i < moves; ++i) {
            path.push_back(kWipeFinger + Vec2(static_cast<float>(i % 3) - 1, static_cast<float>(i % 2)));
        }
        harness.drag(path, release);
    }

    // Does the task with real touches, after waiting for input; the caller has done the earlier ones.
    void doTask(Task task) {
        waitForInput();
        Brith_care& s = *scene();
        switch (task) {
            case Task::Cut:
                dragLine(middle(node("scissors_panel")), kCutFinger);
                break;
            case Task::Wipe:
                rub(middle(s.duster_panel), kWipeMoves);
                break;
            case Task::Sample:
                dragLine(middle(s.syringe_panel), kSampleFinger);
                break;
            case Task::BloodGroup:
                dragLine(middle(s.sample_syringe), kMachineFinger);
                break;
            case Task::Heartbeat:
                dragLine(middle(node("stethoscope_panel")), kHeartFinger);
                break;
            case Task::Bottle:
                harness.tap(middle(node("bottle_syringe")));
                break;
            case Task::Injection:
                dragLine(middle(s.injection_syringe), kInjectFinger);
                break;
            case Task::Weighing:
                dragLine(middle(s.baby_skel), kScaleFinger);
                break;
            case Task::Cover:
                dragLine(middle(node("towel")), kCoverFinger);
                break;
            case Task::Feeding:
                harness.tap(middle(s.baby_skel));
                break;
            case Task::Rocking:
                harness.tap(middle(s.baby_skel));
                break;
            case Task::Bed:
                dragLine(middle(s.baby_skel), kBedFinger);
                break;
        }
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
