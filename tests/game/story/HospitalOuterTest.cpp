// The hospital arrival: its fixed 7 s timeline (sounds, tyres, light, the walk, the nurse's clips),
// every sound stopped at 7 s and the fade to the delivery room, the touches that change nothing.
#include "Phase3_OperationRoomView.h"
#include "StoryFixture.h"
#include "engine/director/Transition.h"
#include "engine/render/Sprite.h"

namespace story_test {
namespace {

using HospitalOuterTest = StoryTest;

constexpr const char* kArrival = "THE AMBULANCE HAS ARRIVE IT'S TIME TO TAKE HER TO THE HOSPITAL .mp3";
constexpr const char* kClosing = "FINALLY WE REACH TO THE HOSPITAL TAKE CARE .mp3";

TEST_F(HospitalOuterTest, TheCutSceneKeepsItsSevenSecondTimeline) {
    ivra_hospital_outer* scene = reachHospital();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(setting_hospital_view, harness_.findFirst<SettingPanel>());
    const unsigned siren = effectId("ambulance entry.mp3");
    ASSERT_NE(siren, 0u);
    auto playing = [&](unsigned id) { return audio().isEffectActive(id); };
    run({
        tracedAt(0.5, "effect start", std::string(kArrival) + "\" loop=0"),
        tracedAt(2.5, "effect start", "Nurse_Walk_Back.mp3\" loop=1"),
        tracedAt(2.5, "effect stop", "id=" + std::to_string(siren) + " by=stop"),
        checkAt(2.5 + 2 * kFrame, "the tyres have turned exactly twice",
                [&] {
                    return scene->frontTyre()->getRotation() == 720 &&
                           scene->rearTyre()->getRotation() == 720;
                }),
        checkAt(4.0, "only the footsteps loop",
                [&] { return !playing(siren) && playing(effectId("Nurse_Walk_Back.mp3")); }),
        checkAt(5.0 + kFrame, "the footsteps have stopped",
                [&] { return !playing(effectId("Nurse_Walk_Back.mp3")) && !playing(siren); }),
        tracedAt(5.0, "effect start", std::string(kClosing) + "\" loop=0"),
        checkAt(5.0 + 2 * kFrame, "the nurse walks once more, not looping",
                [&] {
                    const engine::TrackEntry* walk = scene->nurse()->getCurrent(1);
                    return walk && walk->name() == "Walk_Back" && !walk->loop();
                }),
        checkAt(6.0 + 2 * kFrame, "the pair has arrived",
                [&] { return scene->characterLayer()->getPosition() == engine::Vec2(-50, 0); }),
        checkAt(6.5, "the tyres stand still",
                [&] {
                    return scene->frontTyre()->getRotation() == 720 &&
                           scene->rearTyre()->getRotation() == 720;
                }),
        noneUntil(7.0 - 2 * kFrame, "effect stop", "by=stopAll"),
        tracedAt(7.0, "effect stop", "by=stopAll"),
        checkAt(7.0 + kFrame, "the closing voice is cut short", [&] { return !playing(effectId(kClosing)); }),
        checkAt(7.0 + kFrame, "the nurse rests on Ideal, the mother is still sad",
                [&] {
                    const engine::TrackEntry* rest = scene->nurse()->getCurrent(1);
                    return rest && rest->name() == "Ideal" && !rest->loop() &&
                           std::string(clipOn(scene->mother())) == "Idle_sad";
                }),
        tracedAt(7.0 + kFrame, "transition started", "Phase3_OperationRoomView"),
        checkAt(7.1, "an engine fade of 1 s",
                [&] {
                    auto* fade = dynamic_cast<engine::TransitionFade*>(scenes().getRunningScene());
                    return fade && fade->getDuration() == 1.0f;
                }),
        tracedAt(8.0 + kFrame, "scene replaced", "Phase3_OperationRoomView"),
        checkAt(8.1, "no sound left and input on",
                [&] { return audio().activeEffectCount() == 0 && inputOn(); }),
    });
    EXPECT_EQ(setting_hospital_view, nullptr);
    EXPECT_NE(harness_.findFirst<Phase3_OperationRoomView>(), nullptr);
}

TEST_F(HospitalOuterTest, TheRedLightBlinksToTheEnd) {
    ivra_hospital_outer* scene = reachHospital();
    engine::Texture* first = harness_.engine().textures().addImage("hospital_view_read_light_1.png");
    engine::Texture* second = harness_.engine().textures().addImage("hospital_view_read_light_2.png");
    size_t changes = 0;
    engine::Texture* shown = scene->redLight()->getTexture();
    while (now() < 7.0 - kFrame) {
        harness_.advanceFrames(1);
        engine::Texture* now = scene->redLight()->getTexture();
        ASSERT_TRUE(now == first || now == second);
        changes += now != shown;
        shown = now;
    }
    EXPECT_GE(changes, 68u);  // one every 0.1 s
}

TEST_F(HospitalOuterTest, TouchesAreOnlyLogged) {
    reachHospital();
    advanceTo(3.0);
    const size_t lines = harness_.trace().lines().size();
    harness_.tap({512, 384});
    harness_.drag({{100, 100}, {300, 300}});
    EXPECT_EQ(harness_.trace().lines().size(), lines);
    EXPECT_GE(harness_.log().count("Vec2(POSX*"), 2u);
    EXPECT_NE(hospital(), nullptr);
}

}  // namespace
}  // namespace story_test
