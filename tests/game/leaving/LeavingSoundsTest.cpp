// A scene on its way out starts no sound: every story scene, left at every 0.1 s of its timeline by
// each way out it has (the back key, the home button, the delivery room's Enter tap). From the moment
// it leaves (every sound stopped) the only effects that start are the way out's own tap and the next
// scene's own sounds, at the times that scene plays them when it runs alone.
// Birth care's timeline is its start and the two seconds after each of its twelve tasks (the longest
// delay a task puts on a sound). The test command takes a coarser sample (every second; 0, 0.4 and 0.8 s
// after each task); MAREVELLE_LEAVING_SWEEP=full takes every 0.1 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../GameGlobalsAfterLaunch.h"
#include "../birthcare/BirthCarePlay.h"
#include "GameGlobals.h"
#include "Main_Screen.h"
#include "Phase1_TelephoneView.h"
#include "Phase3_OperationRoomView.h"
#include "SettingPanel.h"
#include "engine/log/Trace.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Menu.h"
#include "ivra_hospital_outer.h"

namespace leaving_test {
namespace {

namespace trace = engine::trace;

using birthcare_test::Play;
using birthcare_test::Task;
using engine::Vec2;

constexpr double kFrame = engine::testing::Harness::kFrame;
constexpr double kAfterLeaving = 2.5;  // the longest fade (1.0 s) and the home button's delay, with room
const Vec2 kEnterPoint{828, 450};

enum class Way { BackKey, HomeButton, EnterTap };

const char* wayName(Way way) {
    switch (way) {
        case Way::BackKey:
            return "back_key";
        case Way::HomeButton:
            return "home_button";
        case Way::EnterTap:
            return "enter_tap";
    }
    return "";
}

// One sweep: a scene and a way out of it.
struct Case {
    const char* scene;
    Way way;
};
// How the test's name and a failure show it.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene << " by " << wayName(c.way);
}

bool fullSweep() {
    const char* value = std::getenv("MAREVELLE_LEAVING_SWEEP");
    return value && std::string(value) == "full";
}
// Every 0.1 s of each timeline; the test command takes every second, and after each care task 0, 0.4
// and 0.8 s.
const double kStep = fullSweep() ? 0.1 : 1.0;
const double kTaskStep = fullSweep() ? 0.1 : 0.4;
const double kAfterTask = fullSweep() ? 2.0 : 0.8;

struct SoundAt {
    std::string file;
    double at;  // seconds after the scene took over
};

// A story scene as the sweep runs it: made fresh, then brought to a moment of its timeline.
struct SceneCase {
    const char* name;
    std::function<engine::Layer*(Play&)> start;  // runs the scene; returns its layer
    SettingPanel** panel;
};

engine::Layer* runAlone(Play& play, engine::Scene* scene) {
    play.harness.runScene(scene);
    play.harness.advanceFrames(1);
    return dynamic_cast<engine::Layer*>(scene->getChildren().empty() ? nullptr : scene->getChildren()[0]);
}

// The effects a scene starts in its first seconds when it runs alone: the next scene's own.
std::vector<SoundAt> ownSounds(const std::function<engine::Scene*()>& make) {
    Play play;
    const size_t from = play.harness.trace().lines().size();
    runAlone(play, make());
    const double start = play.harness.time() - kFrame;
    play.harness.advance(kAfterLeaving);
    std::vector<SoundAt> sounds;
    const auto& lines = play.harness.trace().lines();
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].kind() == trace::kEffectStart)
            sounds.push_back({std::string(lines[i]["file"]), lines[i].time - start});
    }
    return sounds;
}

struct Sweep {
    int moments = 0;  // moments tried
    int left = 0;     // of which the way out was open and the scene left
    std::vector<std::string> strays;
};

class LeavingSounds : public ::testing::TestWithParam<Case> {
protected:
    static const std::vector<SoundAt>& titleSounds() {
        static const std::vector<SoundAt> sounds = ownSounds([] { return Main_Screen::createScene(); });
        return sounds;
    }
    static const std::vector<SoundAt>& birthCareSounds() {
        static const std::vector<SoundAt> sounds = ownSounds([] { return Brith_care::createScene(); });
        return sounds;
    }

    // Takes the way out; true when it was open (the scene is leaving by the end of the next second).
    static bool takeWayOut(Play& play, engine::Layer* layer, Way way, SettingPanel* panel) {
        switch (way) {
            case Way::BackKey:
                play.harness.backKey();
                break;
            case Way::EnterTap:
                play.harness.tap(kEnterPoint);
                break;
            case Way::HomeButton: {
                engine::Node* home = panel->item(1);
                const engine::Size size = home->getContentSize();
                play.harness.tap(home->convertToWorldSpace({size.width / 2, size.height / 2}));
                break;
            }
        }
        return play.harness.advanceUntil([layer] { return layer->isLeaving(); }, 1.0);
    }

    // Leaves the scene at `t` of its timeline (after `prepare`) and names every effect started from
    // the moment it left that is neither the way out's tap nor one of the next scene's own.
    // One harness for the whole sweep (the pictures stay loaded): each moment runs the scene anew, with
    // the game globals as launch leaves them.
    void leaveAt(Play& play, const SceneCase& scene, Way way, double t,
                 const std::function<void(Play&)>& prepare, Sweep& sweep) {
        const std::vector<SoundAt>& next = way == Way::EnterTap ? birthCareSounds() : titleSounds();
        resetGameGlobalsAfterLaunch();
        engine::Layer* layer = scene.start(play);
        ASSERT_NE(layer, nullptr);
        if (prepare) prepare(play);
        const double origin = play.harness.time();
        while (play.harness.time() - origin < t - 1e-9) play.harness.advanceFrames(1);
        ++sweep.moments;
        const auto& lines = play.harness.trace().lines();
        const size_t before = lines.size();
        if (!takeWayOut(play, layer, way, *scene.panel)) return;
        // The moment it left: the frame in which it turned to leaving, from its stop-all on.
        const uint64_t leftFrame = lines.back().frame;
        size_t from = lines.size();
        for (size_t i = before; i < lines.size(); ++i) {
            if (lines[i].frame < leftFrame) continue;
            if (from == lines.size()) from = i;
            if (lines[i].kind() == trace::kEffectStop && lines[i]["by"] == "stopAll") from = i + 1;
        }
        play.harness.advance(kAfterLeaving);
        // Left by this way out, not by the scene's own way on that happened to come first.
        const engine::TracePattern transition = trace::kTransitionStarted(
            std::string("scene=") + (way == Way::EnterTap ? "Brith_care" : "Main_Screen"));
        const size_t started = play.harness.trace().find(transition, before);
        if (started == engine::Trace::npos) return;
        ++sweep.left;
        const double nextStart = lines[started].time;
        for (size_t i = from; i < lines.size(); ++i) {
            const engine::TraceLine& line = lines[i];
            if (line.kind() != trace::kEffectStart) continue;
            const std::string file(line["file"]);
            if (way == Way::EnterTap && line.frame == leftFrame && file == "Tap Button.mp3") continue;
            const bool own =
                i > started && std::ranges::any_of(next, [&](const SoundAt& sound) {
                    return sound.file == file && std::abs(line.time - nextStart - sound.at) <= 2.5 * kFrame;
                });
            if (!own) {
                sweep.strays.push_back(std::string(scene.name) + " at " + std::to_string(t) +
                                       " s: " + line.text());
            }
        }
    }

    void sweep(const SceneCase& scene, Way way, double from, double to,
               const std::function<void(Play&)>& prepare, Sweep& result, double step = kStep) {
        titleSounds();
        birthCareSounds();
        Play play;
        for (double t = from; t <= to + 1e-9; t += step) {
            leaveAt(play, scene, way, t, prepare, result);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

const SceneCase kTelephone{"Phase1_TelephoneView",
                           [](Play& play) { return runAlone(play, Phase1_TelephoneView::createScene()); },
                           &Sttng_P1};
const SceneCase kHospital{"ivra_hospital_outer",
                          [](Play& play) { return runAlone(play, ivra_hospital_outer::createScene()); },
                          &setting_hospital_view};
const SceneCase kDeliveryRoom{
    "Phase3_OperationRoomView",
    [](Play& play) { return runAlone(play, Phase3_OperationRoomView::createScene()); }, &Sttng_P3};
const SceneCase kBirthCare{"Brith_care", [](Play& play) { return play.start(); }, &setting_brith_care};

const SceneCase& sceneNamed(const std::string& name) {
    for (const SceneCase* scene : {&kTelephone, &kHospital, &kDeliveryRoom, &kBirthCare}) {
        if (name == scene->name) return *scene;
    }
    return kBirthCare;
}

TEST_P(LeavingSounds, NoEffectStartsButTheNextScenesOwn) {
    const auto& [name, way] = GetParam();
    const SceneCase& scene = sceneNamed(name);
    Sweep result;
    if (scene.name == kTelephone.name) sweep(scene, way, 0, 12.0, {}, result);
    if (scene.name == kHospital.name) sweep(scene, way, 0, 7.0, {}, result);
    if (scene.name == kDeliveryRoom.name)
        sweep(scene, way, way == Way::EnterTap ? 15.0 : 0, 20.0, {}, result);
    if (scene.name == kBirthCare.name) {
        sweep(scene, way, 0, 8.0, {}, result);
        for (int task = 0; task <= static_cast<int>(Task::Bed); ++task) {
            SCOPED_TRACE(task);
            const auto upTo = [task](Play& play) {
                play.advanceTo(3.5);
                play.doTasksUpTo(static_cast<Task>(task));
            };
            sweep(scene, way, 0, kAfterTask, upTo, result, kTaskStep);
        }
    }
    // Many moments have the way out open (the back key waits out the scene's locks): a sweep that
    // never left would test nothing.
    EXPECT_GE(result.left * 5, result.moments) << result.left << " of " << result.moments << " moments left";
    EXPECT_TRUE(result.strays.empty()) << ::testing::PrintToString(result.strays);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.scene) + "_by_" + wayName(info.param.way);
}

INSTANTIATE_TEST_SUITE_P(EveryStoryScene, LeavingSounds,
                         ::testing::Values(Case{"Phase1_TelephoneView", Way::BackKey},
                                           Case{"Phase1_TelephoneView", Way::HomeButton},
                                           Case{"ivra_hospital_outer", Way::BackKey},
                                           Case{"ivra_hospital_outer", Way::HomeButton},
                                           Case{"Phase3_OperationRoomView", Way::BackKey},
                                           Case{"Phase3_OperationRoomView", Way::HomeButton},
                                           Case{"Phase3_OperationRoomView", Way::EnterTap},
                                           Case{"Brith_care", Way::BackKey},
                                           Case{"Brith_care", Way::HomeButton}),
                         caseName);

}  // namespace
}  // namespace leaving_test
