// The delivery room's timeline over the trace: the waiting with the timer and the clock, the birth at
// 15 s with the boy or girl voice (a seed decides it), the curtains, the Enter button that cannot be
// hit before the birth, the tap that silences everything and fades into the birth care scene, the born
// state that lasts for ever, and the back key's locks.
#include <cmath>
#include <optional>
#include <string>

#include "Brith_care.h"
#include "DeliveryRoomFixture.h"
#include "Main_Screen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"

namespace delivery_room_test {
namespace {

constexpr double kFrame = engine::testing::Harness::kFrame;
const engine::Vec2 kEnterPoint{828, 450};
constexpr const char* kBoy = "CONGRATULATIONS IT'S A BOY .mp3";
constexpr const char* kGirl = "CONGRATULATIONS IT'S A GIRL .mp3";

std::string file(const std::string& name) {
    return "file=\"" + name + "\"";
}

class DeliveryRoomTimelineTest : public DeliveryRoomTest {
protected:
    explicit DeliveryRoomTimelineTest(uint64_t seed = 1) : DeliveryRoomTest(seed) {}

    // Runs the room; its scene time 0 is the frame it takes over.
    void SetUp() override {
        harness_.runScene(Phase3_OperationRoomView::createScene());
        start_ = harness_.time();
        harness_.advanceFrames(1);
        room_ = room();
        ASSERT_NE(room_, nullptr);
    }

    void advanceTo(double seconds) {
        while (harness_.time() - start_ < seconds - 1e-9) harness_.advanceFrames(1);
    }
    double now() const { return harness_.time() - start_; }
    // Scene time of the first trace line from `from` on that starts with the event and holds the
    // fragment.
    std::optional<double> firstTraced(const std::string& event, const std::string& fragment = "",
                                      double from = -1) {
        for (const engine::TraceLine& line : harness_.trace().lines()) {
            if (line.time - start_ < from - 1e-9) continue;
            if (line.text.rfind(event, 0) == 0 && line.text.find(fragment) != std::string::npos) {
                return line.time - start_;
            }
        }
        return std::nullopt;
    }
    size_t traced(const std::string& event, const std::string& fragment = "", double from = -1) {
        size_t n = 0;
        for (const engine::TraceLine& line : harness_.trace().lines()) {
            n += line.time - start_ >= from - 1e-9 && line.text.rfind(event, 0) == 0 &&
                 line.text.find(fragment) != std::string::npos;
        }
        return n;
    }
    std::string id(const std::string& fileName) {
        for (const engine::TraceLine& line : harness_.trace().lines()) {
            if (line.text.rfind("effect start id=", 0) == 0 && line.text.find(file(fileName)) != std::string::npos) {
                return "id=" + line.text.substr(16, line.text.find(' ', 16) - 16) + " ";
            }
        }
        return "id=none ";
    }
    struct Row {
        const char* event;
        std::string fragment;
        double at;
    };
    // Each row's line is traced at its scene time, give or take a frame.
    void expectRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.event) + " " + row.fragment);
            const std::optional<double> at = firstTraced(row.event, row.fragment);
            ASSERT_TRUE(at.has_value());
            EXPECT_NEAR(*at, row.at, 1.5 * kFrame);
        }
    }
    engine::AudioEngine& audio() { return harness_.engine().audio(); }

    Phase3_OperationRoomView* room_ = nullptr;
    double start_ = 0;
};

TEST_F(DeliveryRoomTimelineTest, TheRoomWaitsWithTheClockThenTheBabyIsBornAndTheCurtainsOpen) {
    Phase3_OperationRoomView* room = room_;
    EXPECT_EQ(room->closedCurtain()->getOpacity(), 255);
    EXPECT_EQ(room->openCurtain()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(room->shortHand()->getRotation(), 270.07f);
    EXPECT_FLOAT_EQ(room->longHand()->getRotation(), 0.0f);
    EXPECT_EQ(room->enterButton()->getScaleX(), 0.0f);

    advanceTo(8.0);
    EXPECT_GT(room->longHand()->getRotation(), 100.0f);
    EXPECT_TRUE(room->clock()->isVisible());
    advanceTo(15.5 + kFrame);
    // The hands have stopped: the short one at 290.88 degrees, the long one a full turn on.
    EXPECT_NEAR(room->shortHand()->getRotation(), 290.88f, 1e-3f);
    EXPECT_NEAR(room->longHand()->getRotation(), 360.0f, 1e-3f);
    EXPECT_EQ(room->shortHand()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(room->longHand()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(room->openCurtain()->getOpacity(), 0);  // it waits for its sound
    advanceTo(17.0 + kFrame);
    EXPECT_EQ(room->openCurtain()->getOpacity(), 255);
    EXPECT_EQ(room->closedCurtain()->getOpacity(), 0);
    EXPECT_FALSE(room->clock()->isVisible());
    EXPECT_GT(room->enterButton()->getScaleX(), 0.0f);

    const std::string timer = id("Timer.mp3");
    const std::string curtain = id("Curtain up.mp3");
    expectRows({
                   {"effect start", file("Timer.mp3") + " loop=1", 0.5},
                   {"effect start", file("LET'S HELP MOM TO GIVE BIRTH TO BEAUTIFUL BABY .mp3") + " loop=0", 0.5},
                   {"effect start", file(kBoy) + " loop=0", 15.0},  // seed 1
                   {"effect stop", timer + "by=stop", 15.0},
                   {"effect start", file("Baby Cry.mp3") + " loop=1", 15.0},
                   {"effect start", file("Curtain up.mp3") + " loop=0", 15.5},
                   {"effect stop", curtain + "by=stop", 15.7},
    });
    EXPECT_EQ(traced("effect start"), 5u);
    EXPECT_TRUE(audio().isEffectActive(room->crySoundId()));
    EXPECT_EQ(traced("transition"), 0u);
}

TEST_F(DeliveryRoomTimelineTest, WithoutATapTheRoomStaysBornForEver) {
    advanceTo(17.5);
    const size_t nodes = room_->getChildrenCount();
    const size_t lines = harness_.trace().lines().size();
    ASSERT_EQ(room_->enterButton()->getNumberOfRunningActions(), 1u);  // the pulse alone
    advanceTo(300.0);
    EXPECT_EQ(harness_.trace().lines().size(), lines);  // no sound, no transition, nothing
    EXPECT_TRUE(audio().isEffectActive(room_->crySoundId()));
    EXPECT_EQ(room_->enterButton()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(room_->getChildrenCount(), nodes);
    EXPECT_EQ(room(), room_);
}

TEST_F(DeliveryRoomTimelineTest, TheButtonCannotBeHitBeforeTheBirthNotEvenAtItsCentre) {
    for (double t : {10.0, 14.9}) {
        SCOPED_TRACE(t);
        advanceTo(t);
        harness_.tap(kEnterPoint);
        harness_.tap({829, 451});
        EXPECT_EQ(traced("input off"), 0u);
        EXPECT_EQ(traced("effect start", file("Tap Button.mp3")), 0u);
    }
    // Growing from the birth on, the button is hit before the curtains open.
    advanceTo(15.1);
    harness_.tap(kEnterPoint);
    EXPECT_EQ(traced("input off"), 1u);
}

TEST_F(DeliveryRoomTimelineTest, TheTapSilencesEverySoundPlaysOnlyItsOwnAndFadesIntoBirthCare) {
    advanceTo(15.2);  // the announcement and the cry both play
    ASSERT_EQ(audio().activeEffectCount(), 2u);
    harness_.tap(kEnterPoint);
    EXPECT_EQ(traced("effect stop", "by=stopAll"), 2u);
    EXPECT_EQ(traced("effect start", file("Tap Button.mp3") + " loop=0"), 1u);
    EXPECT_EQ(audio().activeEffectCount(), 1u);  // only the tap
    EXPECT_EQ(traced("input off"), 1u);

    advanceTo(15.2 + 0.3 - kFrame);
    EXPECT_EQ(traced("transition"), 0u);
    advanceTo(15.2 + 0.3 + kFrame);
    EXPECT_EQ(traced("transition started Brith_care"), 1u);
    advanceTo(15.2 + 0.3 + 0.8 + 2 * kFrame);
    EXPECT_EQ(traced("transition finished"), 1u);
    // After the tap only the curtain's own sound action still starts its sound, on its time.
    EXPECT_EQ(traced("effect start", "", 15.3), 1u);
    EXPECT_EQ(traced("effect start", file("Curtain up.mp3"), 15.3), 1u);
    EXPECT_TRUE(harness_.engine().events().isEnabled());
    EXPECT_NE(harness_.findFirst<Brith_care>(), nullptr);
}

TEST_F(DeliveryRoomTimelineTest, TheBackKeyGoesHomeOnlyOutsideItsLocks) {
    advanceTo(0.9);
    harness_.backKey();
    advanceTo(2.9);
    harness_.backKey();  // the keys listen from 1 s, but the background still runs its delay
    isShareOpen = true;
    advanceTo(3.2);
    harness_.backKey();
    EXPECT_EQ(traced("transition"), 0u);
    EXPECT_EQ(traced("input off"), 0u);

    isShareOpen = false;
    harness_.backKey();
    EXPECT_EQ(traced("input off"), 1u);
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    harness_.advanceFrames(1);
    EXPECT_EQ(traced("transition started Main_Screen"), 1u);
    advanceTo(now() + 1.0 + kFrame);
    EXPECT_NE(harness_.findFirst<Main_Screen>(), nullptr);
}

TEST_F(DeliveryRoomTimelineTest, TheBackKeyIsLockedAgainForThreeSecondsAfterTheTap) {
    advanceTo(15.2);
    harness_.tap(kEnterPoint);
    // Even with input back on, the background's delay keeps the key locked.
    harness_.engine().events().setEnabled(true);
    harness_.backKey();
    harness_.advanceFrames(1);
    EXPECT_EQ(traced("transition"), 0u);
    EXPECT_EQ(room_->background()->getNumberOfRunningActions(), 1u);
}

// The announcement: the seed decides, and both branches come.
class DeliveryRoomVoiceTest : public DeliveryRoomTimelineTest, public ::testing::WithParamInterface<uint64_t> {
protected:
    DeliveryRoomVoiceTest() : DeliveryRoomTimelineTest(GetParam()) {}
};

TEST_P(DeliveryRoomVoiceTest, TheSeedDecidesBoyOrGirl) {
    // The first number the room draws is the announcement's.
    const bool boy = engine::Random(GetParam()).next() % 2 == 0;
    advanceTo(40.0);
    const std::optional<double> at = firstTraced("effect start", file(boy ? kBoy : kGirl));
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(*at, 15.0, 1.5 * kFrame);
    EXPECT_EQ(traced("effect start", file(boy ? kGirl : kBoy)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DeliveryRoomVoiceTest, ::testing::Values(1, 2, 3, 4));

TEST(DeliveryRoomVoiceSeeds, TheSeedsCoverBothVoices) {
    int boys = 0;
    for (uint64_t seed : {1, 2, 3, 4}) boys += engine::Random(seed).next() % 2 == 0;
    EXPECT_GT(boys, 0);
    EXPECT_LT(boys, 4);
}

}  // namespace
}  // namespace delivery_room_test
