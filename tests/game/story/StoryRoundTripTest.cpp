// Leaving the story for the title at any moment, by the back key or the home button: every sound
// stopped and none started afterwards, input on again, the panels' pointers cleared, and the story
// playable again in the same process. Then the whole way from the title into the delivery room.
#include "StoryFixture.h"
#include "engine/log/TraceKinds.h"

namespace story_test {
namespace {

namespace trace = engine::trace;

using namespace engine::testing::steps;

enum class Scene { Telephone, Hospital };
enum class Way { BackKey, HomeButton };

struct Moment {
    const char* name;
    Scene scene;
    double at;          // scene time of the back key or the home tap
    bool tapTelephone;  // the call is on first (at 5.1 s)
};

// How test names and failures show a parameter (gtest would print its bytes).
void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}
void PrintTo(Way way, std::ostream* out) {
    *out << (way == Way::BackKey ? "back key" : "home button");
}

// Moments that each leave a timer or an action pending that would start a sound later.
const Moment kMoments[] = {
    {"telephone, right after the key unlocks", Scene::Telephone, 1.05, false},
    {"telephone, just before the pain", Scene::Telephone, 3.3, false},
    {"telephone, just before the bubble's pop", Scene::Telephone, 4.9, false},
    {"telephone, mid-call", Scene::Telephone, 6.5, true},
    {"hospital, on the first frame", Scene::Hospital, 0.0, false},
    {"hospital, just before the footsteps", Scene::Hospital, 2.3, false},
    {"hospital, just before the closing voice", Scene::Hospital, 4.6, false},
    {"hospital, arrived", Scene::Hospital, 6.5, false},
};

class StoryRoundTripTest : public StoryTest, public ::testing::WithParamInterface<std::tuple<Moment, Way>> {};

TEST_P(StoryRoundTripTest, LeavesForTheTitleWithEverySoundStoppedAndCanPlayAgain) {
    const auto& [moment, way] = GetParam();
    if (moment.scene == Scene::Telephone) {
        ASSERT_NE(reachTelephoneScene(), nullptr);
    } else {
        ASSERT_NE(reachHospital(), nullptr);
    }
    if (moment.tapTelephone) {
        timeline_.advanceTo(kBubbleGrows + 0.1);
        harness_.tap(kTelephonePoint);
    }
    timeline_.advanceTo(moment.at);
    if (way == Way::BackKey) {
        if (moment.scene == Scene::Telephone) {
            ASSERT_GE(moment.at, 1.0);  // the key waits for its listener
        }
        harness_.backKey();
    } else {
        SettingPanel* panel = moment.scene == Scene::Telephone ? Sttng_P1 : setting_hospital_view;
        ASSERT_NE(panel, nullptr);
        harness_.tap(homePoint(panel));
        ASSERT_EQ(panel->navigationTarget(), SettingPanel::kNavigationHome) << "the home button was missed";
    }
    const double left = timeline_.now();
    ASSERT_TRUE(harness_.advanceUntil(
        [&] { return dynamic_cast<TransitionRoundFade*>(scenes().getRunningScene()); }, 0.5));
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    const size_t lineCount = harness_.trace().lines().size();
    ASSERT_TRUE(harness_.advanceUntil([&] { return mainScreen() && inputOn(); }, 2.0));
    EXPECT_TRUE(sceneLabelIs("Main_Screen"));

    // Nothing of the story sounds under the fade or on the title: the only start is the title's own
    // siren, 0.5 s into the fade that brought it.
    harness_.advanceFrames(1);
    for (size_t index = lineCount; index < harness_.trace().lines().size(); ++index) {
        const engine::TraceLine& line = harness_.trace().lines()[index];
        if (trace::kEffectStart().matches(line)) {
            EXPECT_EQ(line["file"], "ambulance entry.mp3");
        }
    }
    EXPECT_LE(audio().activeEffectCount(), 1u);
    EXPECT_EQ(Sttng_P1, nullptr);
    EXPECT_EQ(setting_hospital_view, nullptr);
    EXPECT_LT(timeline_.now() - left, (way == Way::HomeButton ? 0.3 : 0.0) + 1.0 + 3 * kFrame);

    // And once more into the story from the title.
    timeline_.setOrigin(harness_.time() - 1.0);  // the title's clock started with the round fade
    timeline_.advanceTo(menus_test::kMenuReady);
    Phase1_TelephoneView* again = playFromTitle();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Sttng_P1, harness_.findFirst<SettingPanel>());
    timeline_.advanceTo(kBubbleGrows + 0.1);
    harness_.tap(kTelephonePoint);
    EXPECT_TRUE(harness_.advanceUntil([&] { return hospital() != nullptr; }, 5.0));
}

std::string momentName(const ::testing::TestParamInfo<std::tuple<Moment, Way>>& info) {
    std::string name = std::string(std::get<1>(info.param) == Way::BackKey ? "BackKey_" : "Home_") +
                       std::get<0>(info.param).name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(AnyMoment, StoryRoundTripTest,
                         ::testing::Combine(::testing::ValuesIn(kMoments),
                                            ::testing::Values(Way::BackKey, Way::HomeButton)),
                         momentName);

using StoryFromTheTitle = StoryTest;

TEST_F(StoryFromTheTitle, PlayLeadsThroughTheCallAndTheHospitalIntoTheDeliveryRoom) {
    startMainScreen();
    timeline_.advanceTo(menus_test::kMenuReady);
    ASSERT_NE(playFromTitle(), nullptr);
    EXPECT_EQ(
        timeline_.run({
            at(3.5, trace::kEffectStart("file=Female_Pain.mp3 loop=true")),
            at(kBubbleGrows + 0.5, tap(kTelephonePoint)),
            at(kBubbleGrows + 0.5 + 0.1 + 3.0, trace::kTransitionStarted("scene=ivra_hospital_outer")),
            at(kBubbleGrows + 0.6 + 3.0 + 7.0, trace::kTransitionStarted("scene=Phase3_OperationRoomView")),
            at(kBubbleGrows + 0.6 + 3.0 + 8.0, trace::kSceneReplaced("scene=Phase3_OperationRoomView")),
        }),
        "");
    EXPECT_TRUE(inputOn());
}

}  // namespace
}  // namespace story_test
