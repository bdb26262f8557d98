// The whole story end to end, headless and without drawing: the autoplay plays it from the splash to
// the baby asleep while its touches are recorded; the recording, written and read back in its file
// form, replays to the same trace twice, and that trace holds the story's milestones in order. Then
// the way out: the back key and the home button from every story scene at several moments lead to
// the title with every sound stopped, and the story plays again in the same process.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "GameTraceKinds.h"
#include "SettingPanel.h"
#include "StoryPlay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/harness/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Menu.h"

namespace story_e2e {
namespace {

namespace trace = engine::trace;

using namespace engine::testing::steps;
using engine::testing::Steps;
using engine::testing::Timeline;

// The story's milestones, in the order a playthrough passes them.
Steps storyMilestones(const std::string& voice) {
    Steps rows = {
        expect(trace::kSceneReplaced("scene=SplashScreen")),
        expect(trace::kSceneReplaced("scene=Main_Screen")),
        expect(trace::kSceneReplaced("scene=Phase1_TelephoneView")),
        expect(trace::kEffectStart("file=Female_Phone.mp3")),  // she calls for help
        expect(trace::kSceneReplaced("scene=ivra_hospital_outer")),
        expect(trace::kSceneReplaced("scene=Phase3_OperationRoomView")),
        expect(engine::TracePattern::of(trace::kEffectStart, {{"file", voice}})),
        // The first prompt is heard while the round fade still opens on the scene.
        expect(trace::kTransitionStarted("scene=Brith_care")),
    };
    // The prompt of each task, then the task itself.
    const char* const tasks[][2] = {
        {"CUT THE UMBILICAL CORD.mp3", nullptr},
        {nullptr, "cut"},
        {"WIPE THE SWEATE .mp3", "wipe"},
        {"LET'S TAKE A BLOOD SAMPLE .mp3", "sample"},
        {"NOW LET'S FIND THE BABY'S BLOOD GROUP .mp3", "blood group"},
        {"LET'S CHECK THE HEART BEAT USE THE STETHOSCOPE .mp3", "heartbeat"},
        {"GIVE AN INJECTION .mp3", "bottle"},
        {nullptr, "injection"},  // the same prompt asks for both
        {"LET'S PUT THE BABY IN THE WEIGHTING MACHINE .mp3", "weighing"},
        {"COVER THE BABY .mp3", "cover"},
        {"FEEDING TIME .mp3", "feeding"},
        {"LET'S MAKE THE BABY SLEEP NOW .mp3", "rocking"},
        {"LET'S PUT THE BABY IN THE BED .mp3", "bed"},
    };
    for (const auto& [prompt, task] : tasks) {
        if (prompt) rows.push_back(expect(engine::TracePattern::of(trace::kEffectStart, {{"file", prompt}})));
        if (!task) continue;
        if (std::string_view(task) == "cut")
            rows.push_back(expect(trace::kSceneReplaced("scene=Brith_care")));
        // The last task brings the care to its last step.
        rows.push_back(std::string_view(task) == "bed"
                           ? expect(game_trace::kTaskDone("task=bed step=10"))
                           : expect(engine::TracePattern::of(game_trace::kTaskDone, {{"task", task}})));
    }
    rows.push_back(expect(trace::kEffectStart("file=Baby_Sleep.mp3 loop=true")));
    return rows;
}

// The boy or the girl voice the run announced, or "".
std::string announcedVoice(StoryRun& run) {
    for (const char* voice : {"CONGRATULATIONS IT'S A BOY .mp3", "CONGRATULATIONS IT'S A GIRL .mp3"}) {
        if (run.harness().trace().first(engine::TracePattern::of(trace::kEffectStart, {{"file", voice}})))
            return voice;
    }
    return "";
}

TEST(StoryEndToEnd, TheAutoplayRecordingReplaysToTheStorysMilestonesTwiceTheSame) {
    engine::InputRecording recording;
    std::vector<std::string> played;
    {
        StoryRun live;
        ASSERT_TRUE(live.launched());
        ASSERT_TRUE(live.autoplay()) << "the autoplay did not get the baby to sleep";
        played = live.traceFileLines();
        // Through the file form, as a bug report would carry it.
        const engine::RecordingParse parse =
            engine::parseRecording(engine::serializeRecording(live.recording()));
        ASSERT_TRUE(parse.recording) << parse.error;
        recording = *parse.recording;
    }
    EXPECT_GT(recording.events.size(), 20u);

    std::vector<std::vector<std::string>> replays;
    for (int run = 0; run < 2; ++run) {
        StoryRun replay(recording.seed);
        ASSERT_TRUE(replay.launched());
        Timeline timeline(replay.harness());
        replay.replay(recording);
        const std::string voice = announcedVoice(replay);
        ASSERT_FALSE(voice.empty()) << "no boy or girl voice";
        EXPECT_EQ(timeline.run(storyMilestones(voice)), "") << "replay " << run + 1;
        replays.push_back(comparable(replay.traceFileLines()));
    }
    played = comparable(played);
    EXPECT_EQ(replays[0], played) << "the replay differs from the run it recorded";
    EXPECT_EQ(replays[1], replays[0]) << "two replays of one recording differ";
}

enum class Way { BackKey, HomeButton };

struct Moment {
    const char* scene;
    double at;  // seconds after the scene took over
};

// How test names and failures show a parameter (gtest would print its bytes).
void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.scene << " at " << moment.at << " s";
}
void PrintTo(Way way, std::ostream* out) {
    *out << (way == Way::BackKey ? "back key" : "home button");
}

// Moments in each story scene with something pending: a voice, a timer, a drag's outcome.
const Moment kMoments[] = {
    {"Phase1_TelephoneView", 2.0},
    {"Phase1_TelephoneView", 6.0},  // before and after the call
    {"ivra_hospital_outer", 1.0},
    {"ivra_hospital_outer", 5.0},
    {"Phase3_OperationRoomView", 3.0},
    {"Phase3_OperationRoomView", 13.0},  // the birth still to come
    {"Brith_care", 4.0},
    {"Brith_care", 25.0},  // the first task, and a few later
};

SettingPanel* panelOf(const std::string& scene) {
    if (scene == "Phase1_TelephoneView") return Sttng_P1;
    if (scene == "ivra_hospital_outer") return setting_hospital_view;
    if (scene == "Phase3_OperationRoomView") return Sttng_P3;
    return setting_brith_care;
}

class StoryWayOut : public ::testing::TestWithParam<std::tuple<Moment, Way>> {
protected:
    // Lets the autoplay play until the scene has run for `at` seconds, no finger is down and input is
    // on (a scene locks all input while some of its animations play).
    void playInto(const Moment& moment) {
        const engine::TracePattern entered = trace::kSceneReplaced(std::string("scene=") + moment.scene);
        const uint64_t limit = run_.frame() + static_cast<uint64_t>(kStoryLimitSeconds * 60);
        std::optional<double> since;
        while (run_.frame() < limit) {
            if (!since) {
                if (const engine::TraceLine* line = run_.harness().trace().first(entered)) since = line->time;
            }
            if (since && run_.harness().time() - *since >= moment.at && player_.idle() &&
                run_.engine().events().isEnabled()) {
                return;
            }
            run_.step(player_);
        }
        FAIL() << "never reached " << moment.scene;
    }
    void key(engine::InputKind kind) {
        engine::InputEvent event;
        event.kind = kind;
        event.key = engine::KeyCode::Back;
        run_.feed(event);
    }
    void tapHome(SettingPanel* panel) {
        engine::Node* home = panel->item(1);
        const engine::Size size = home->getContentSize();
        const engine::Vec2 at = home->convertToWorldSpace({size.width / 2, size.height / 2});
        for (engine::InputKind kind : {engine::InputKind::TouchBegan, engine::InputKind::TouchEnded}) {
            engine::InputEvent event;
            event.kind = kind;
            event.view = run_.engine().sceneManager().convertToView(at);
            run_.feed(event);
        }
    }
    bool atTheTitle() {
        const auto& lines = run_.harness().trace().lines();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->kind() == trace::kSceneReplaced)
                return (*line)["scene"] == "Main_Screen" && run_.engine().events().isEnabled();
        }
        return false;
    }

    StoryRun run_;
    marevelle::desktop::Autoplay player_ = run_.makeAutoplay();
};

TEST_P(StoryWayOut, LeadsToTheTitleWithEverySoundStoppedAndTheStoryPlaysAgain) {
    const auto& [moment, way] = GetParam();
    ASSERT_TRUE(run_.launched());
    playInto(moment);
    // The round fade starts within a second (the home button's after its menu locks), and by then all
    // is quiet. A scene ignores the back key while a short lock runs (a sound that follows a task):
    // like a player, press it again.
    const size_t left = run_.harness().trace().lines().size();
    const auto leaving = [&] {
        return run_.harness().trace().count(trace::kTransitionStarted("scene=Main_Screen"), left) > 0;
    };
    for (int press = 0; press < 4 && !leaving(); ++press) {
        if (way == Way::BackKey) {
            key(engine::InputKind::KeyPressed);
            key(engine::InputKind::KeyReleased);
        } else {
            SettingPanel* panel = panelOf(moment.scene);
            ASSERT_NE(panel, nullptr);
            tapHome(panel);
        }
        run_.harness().advanceUntil(leaving, 1.0);
    }
    ASSERT_TRUE(leaving());
    EXPECT_EQ(run_.engine().audio().activeEffectCount(), 0u);
    const size_t faded = run_.harness().trace().lines().size();
    ASSERT_TRUE(run_.harness().advanceUntil([&] { return atTheTitle(); }, 3.0));
    // Nothing of the story sounds again; the title's own siren is the only effect started.
    const auto& lines = run_.harness().trace().lines();
    for (size_t i = faded; i < lines.size(); ++i) {
        if (lines[i].kind() == trace::kEffectStart) {
            EXPECT_EQ(lines[i]["file"], "ambulance entry.mp3") << lines[i].text();
        }
    }
    // And from the title the story plays again.
    const size_t back = run_.harness().trace().lines().size();
    const uint64_t limit = run_.frame() + 30 * 60;
    while (run_.frame() < limit &&
           run_.harness().trace().count(trace::kSceneReplaced("scene=Phase1_TelephoneView"), back) == 0) {
        run_.step(player_);
    }
    EXPECT_EQ(run_.harness().trace().count(trace::kSceneReplaced("scene=Phase1_TelephoneView"), back), 1u);
}

std::string momentName(const ::testing::TestParamInfo<std::tuple<Moment, Way>>& info) {
    const Moment& moment = std::get<0>(info.param);
    const Way way = std::get<1>(info.param);
    return std::string(moment.scene) + "_at_" + std::to_string(static_cast<int>(moment.at)) + "s_" +
           (way == Way::BackKey ? "back_key" : "home_button");
}

INSTANTIATE_TEST_SUITE_P(EveryStoryScene, StoryWayOut,
                         ::testing::Combine(::testing::ValuesIn(kMoments),
                                            ::testing::Values(Way::BackKey, Way::HomeButton)),
                         momentName);

// The pictures decoded by four workers, whatever the machine: the ThreadSanitizer suite runs this one.
TEST(StoryEndToEnd, TheStoryPlaysToTheEndWithFourDecodeWorkers) {
    StoryRun run(7, MAREVELLE_ASSETS_DIR, {}, 4);
    ASSERT_TRUE(run.launched());
    ASSERT_EQ(run.engine().imageDecoder().workerCount(), 4);
    ASSERT_TRUE(run.autoplay());
    EXPECT_EQ(run.harness().trace().count(game_trace::kTaskDone()), 12u);
}

TEST(StoryEndToEnd, TheStoryPlaysTwiceInOneProcess) {
    StoryRun run;
    ASSERT_TRUE(run.launched());
    marevelle::desktop::Autoplay first = run.makeAutoplay();
    ASSERT_TRUE(run.playWith(first));
    // The baby sleeps and the panel is open: the back key leads to the title.
    engine::InputEvent back;
    back.kind = engine::InputKind::KeyPressed;
    back.key = engine::KeyCode::Back;
    run.feed(back);
    back.kind = engine::InputKind::KeyReleased;
    run.feed(back);
    const size_t left = run.harness().trace().lines().size();
    marevelle::desktop::Autoplay second = run.makeAutoplay();
    ASSERT_TRUE(run.playWith(second)) << "the second playthrough did not get the baby to sleep";
    EXPECT_EQ(run.harness().trace().count(trace::kSceneReplaced("scene=Main_Screen"), left), 1u);
    EXPECT_EQ(run.harness().trace().count(game_trace::kTaskDone(), left), 12u);
}

}  // namespace
}  // namespace story_e2e
