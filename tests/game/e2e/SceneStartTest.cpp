// Starting straight in a scene, as the launcher's --scene does it after launch: each scene takes over
// with what the story opens over it, the birth care at task N has the tasks before it done and waits for
// task N, and what cannot be started is named.
#include <gtest/gtest.h>

#include <string>

#include "Brith_care.h"
#include "GameTraceKinds.h"
#include "LanguageSelection.h"
#include "Main_Screen.h"
#include "Phase1_TelephoneView.h"
#include "Phase3_OperationRoomView.h"
#include "SettingPanel.h"
#include "SplashScreen.h"
#include "StartInScene.h"
#include "StoryPlay.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/TraceKinds.h"
#include "ivra_hospital_outer.h"

namespace {

using story_e2e::StoryRun;

template <class T>
bool runs(StoryRun& run) {
    return run.harness().findFirst<T>() != nullptr;
}

TEST(SceneStart, EverySceneTakesOverWithWhatTheStoryOpensOverIt) {
    struct Case {
        const char* name;
        bool (*running)(StoryRun&);
        bool popup, panel;
    };
    const Case cases[] = {
        {"splash", runs<SplashScreen>, false, false},
        {"title", runs<Main_Screen>, false, false},
        {"language", runs<Main_Screen>, true, false},
        {"settings", runs<Main_Screen>, false, true},
        {"telephone", runs<Phase1_TelephoneView>, false, true},
        {"hospital", runs<ivra_hospital_outer>, false, true},
        {"delivery-room", runs<Phase3_OperationRoomView>, false, true},
        {"birth-care", runs<Brith_care>, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryRun run;
        ASSERT_TRUE(run.launched());
        ASSERT_FALSE(marevelle::desktop::sceneStartProblem(c.name, 0));
        ASSERT_TRUE(marevelle::desktop::startInScene(run.engine(), c.name, 0));
        EXPECT_EQ(run.frame(), 1u);  // straight in: the scene's first frame is the run's first
        EXPECT_TRUE(c.running(run));
        EXPECT_EQ(run.harness().findFirst<LanguageSelection>() != nullptr, c.popup);
        EXPECT_EQ(isMultiLanguagePopupOpen, c.popup);
        EXPECT_EQ(run.harness().findFirst<SettingPanel>() != nullptr, c.panel);
        EXPECT_EQ(run.harness().trace().count(engine::trace::kSceneReplaced("scene=SplashScreen")),
                  c.name == std::string("splash"));
        if (c.running != runs<SplashScreen> && c.running != runs<Main_Screen>) {
            EXPECT_EQ(Which_Level, c.running == runs<Brith_care> ? 8 : 0);  // as the title leaves it
        }
    }
}

TEST(SceneStart, TheBirthCareAtTaskNHasTheTasksBeforeItDoneAndWaitsForIt) {
    for (const uint32_t task : {1u, 2u, 6u, 12u}) {
        SCOPED_TRACE(task);
        StoryRun run;
        ASSERT_TRUE(run.launched());
        ASSERT_TRUE(marevelle::desktop::startInScene(run.engine(), "birth-care", task));
        EXPECT_EQ(run.harness().trace().count(game_trace::kTaskDone()), task - 1);
        // Task 1 is the scene's own start; later ones wait with input on.
        EXPECT_EQ(run.engine().events().isEnabled(), task > 1);
        ASSERT_NE(run.harness().findFirst<Brith_care>(), nullptr);
        if (task == 12) {
            EXPECT_EQ(run.harness().trace().count(game_trace::kTaskDone("task=rocking")), 1u);
        }
    }
}

TEST(SceneStart, WhatCannotBeStartedIsNamed) {
    struct Case {
        const char* name;
        uint32_t at;
        const char* named;
    };
    const Case cases[] = {
        {"lobby", 0, "\"lobby\""},
        {"Title", 0, "\"Title\""},
        {"", 0, "the scenes: splash, title"},
        {"birth-care", 13, "13 is out of range"},
        {"title", 2, "birth-care only"},
    };
    for (const Case& c : cases) {
        const auto problem = marevelle::desktop::sceneStartProblem(c.name, c.at);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.named), std::string::npos) << *problem;
    }
    EXPECT_FALSE(marevelle::desktop::sceneStartProblem("birth-care", 12));
}

}  // namespace
