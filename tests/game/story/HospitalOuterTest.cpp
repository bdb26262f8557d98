// The hospital arrival: its fixed 7 s timeline (sounds, tyres, light, the walk, the nurse's clips),
// every sound stopped at 7 s and the fade to the delivery room, the touches that change nothing.
#include "Phase3_OperationRoomView.h"
#include "StoryFixture.h"
#include "engine/director/Transition.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Sprite.h"

namespace story_test {
namespace {

namespace trace = engine::trace;

using namespace engine::testing::steps;

using HospitalOuterTest = StoryTest;

// The file names hold spaces, so the patterns below pass them as separate fields instead of one
// "file=..." text. They must match the asset names exactly, including the space before ".mp3".
constexpr const char* kArrival = "THE AMBULANCE HAS ARRIVE IT'S TIME TO TAKE HER TO THE HOSPITAL .mp3";
constexpr const char* kClosing = "FINALLY WE REACH TO THE HOSPITAL TAKE CARE .mp3";

// The timeline takes trace events and state checks together and returns an empty text when all of
// them hold. State is mostly checked a frame or two after its moment, so that the action due then
// has already run.
TEST_F(HospitalOuterTest, TheCutSceneKeepsItsSevenSecondTimeline) {
    ivra_hospital_outer* scene = reachHospital();
    ASSERT_NE(scene, nullptr);
    // The global points at the scene's settings panel while the hospital is shown, and must be
    // null again once the scene is gone.
    ASSERT_EQ(setting_hospital_view, harness_.findFirst<SettingPanel>());
    // Taken before the timeline starts, because the stop at 2.5 s is matched by this id and later
    // checks ask whether this same sound still plays. Zero would mean that no siren had started.
    const unsigned siren = effectId("ambulance entry.mp3");
    ASSERT_NE(siren, 0u);
    auto playing = [&](unsigned id) { return audio().isEffectActive(id); };
    EXPECT_EQ(
        timeline_.run({
            at(0.5, engine::TracePattern::of(trace::kEffectStart, {{"file", kArrival}, {"loop", false}})),
            at(2.5, trace::kEffectStart("file=Nurse_Walk_Back.mp3 loop=true")),
            at(2.5, engine::TracePattern::of(trace::kEffectStop, {{"id", siren}, {"by", "stop"}})),
            at(2.5 + 2 * kFrame, check("the tyres have turned exactly twice",
                                       [&] {
                                           // Two turns of 360 degrees are 720. The comparison is
                                           // exact, so the rotation must end on that value and not
                                           // merely near it.
                                           return scene->frontTyre()->getRotation() == 720 &&
                                                  scene->rearTyre()->getRotation() == 720;
                                       })),
            at(4.0, check("only the footsteps loop",
                          [&] { return !playing(siren) && playing(effectId("Nurse_Walk_Back.mp3")); })),
            at(5.0 + kFrame,
               check("the footsteps have stopped",
                     [&] { return !playing(effectId("Nurse_Walk_Back.mp3")) && !playing(siren); })),
            at(5.0, engine::TracePattern::of(trace::kEffectStart, {{"file", kClosing}, {"loop", false}})),
            at(5.0 + 2 * kFrame, check("the nurse walks once more, not looping",
                                       [&] {
                                           // The walk is looked up on track 1, which may be empty,
                                           // so the entry is tested before it is used. Not looping
                                           // is what separates this last walk from a repeating
                                           // one.
                                           const engine::TrackEntry* walk = scene->nurse()->getCurrent(1);
                                           return walk && walk->name() == "Walk_Back" && !walk->loop();
                                       })),
            at(6.0 + 2 * kFrame,
               check("the pair has arrived",
                     [&] { return scene->characterLayer()->getPosition() == engine::Vec2(-50, 0); })),
            at(6.5, check("the tyres stand still",
                          [&] {
                              // The same angle as at 2.5 s, four seconds later, shows that no
                              // further turn was started.
                              return scene->frontTyre()->getRotation() == 720 &&
                                     scene->rearTyre()->getRotation() == 720;
                          })),
            noneBefore(7.0 - 2 * kFrame, trace::kEffectStop("by=stopAll")),
            at(7.0, trace::kEffectStop("by=stopAll")),
            at(7.0 + kFrame,
               check("the closing voice is cut short", [&] { return !playing(effectId(kClosing)); })),
            at(7.0 + kFrame, check("the nurse rests on Ideal, the mother is still sad",
                                   [&] {
                                       // The nurse's resting clip replaces the walk on the same
                                       // track 1, while the mother's clip must not have changed
                                       // with it.
                                       const engine::TrackEntry* rest = scene->nurse()->getCurrent(1);
                                       return rest && rest->name() == "Ideal" && !rest->loop() &&
                                              std::string(clipOn(scene->mother())) == "Idle_sad";
                                   })),
            at(7.0 + kFrame, trace::kTransitionStarted("scene=Phase3_OperationRoomView")),
            at(7.1, check("an engine fade of 1 s",
                          [&] {
                              // While the fade lasts it is itself the running scene, and the cast
                              // gives null for any other kind. Its 1 s, begun at 7.0 s, puts the
                              // replacement at 8.0 s.
                              auto* fade = dynamic_cast<engine::TransitionFade*>(scenes().getRunningScene());
                              return fade && fade->getDuration() == 1.0f;
                          })),
            at(8.0 + kFrame, trace::kSceneReplaced("scene=Phase3_OperationRoomView")),
            at(8.1,
               check("no hospital sound left and input on",
                     [&] {  // The delivery room has its own sounds by now; none of the hospital's is left.
                         return !playing(siren) && !playing(effectId(kClosing)) &&
                                !playing(effectId("Nurse_Walk_Back.mp3")) && inputOn();
                     })),
        }),
        "");
    EXPECT_EQ(setting_hospital_view, nullptr);
    EXPECT_NE(harness_.findFirst<Phase3_OperationRoomView>(), nullptr);
}

TEST_F(HospitalOuterTest, TheRedLightBlinksToTheEnd) {
    ivra_hospital_outer* scene = reachHospital();
    // Textures are compared by pointer below, which relies on the cache handing out the same
    // object the sprite uses for that file.
    engine::Texture* first = harness_.engine().textures().addImage("hospital_view_read_light_1.png");
    engine::Texture* second = harness_.engine().textures().addImage("hospital_view_read_light_2.png");
    size_t changes = 0;
    engine::Texture* shown = scene->redLight()->getTexture();
    // Stops a frame short of 7 s, before the scene starts to give way to the delivery room.
    while (timeline_.now() < 7.0 - kFrame) {
        harness_.advanceFrames(1);
        engine::Texture* now = scene->redLight()->getTexture();
        ASSERT_TRUE(now == first || now == second);
        // The comparison adds 1 when the texture differs from the last frame's and 0 otherwise, so
        // a picture held for several frames counts once.
        changes += now != shown;
        shown = now;
    }
    // Seven seconds at one change every 0.1 s make 70; the bound of 68 leaves room for the start
    // and the last frame.
    EXPECT_GE(changes, 68u);  // one every 0.1 s
}

TEST_F(HospitalOuterTest, TouchesAreOnlyLogged) {
    reachHospital();
    // The cut scene starts or stops no sound between 2.5 s and 5.0 s, so its own events don't mix
    // with those of the touches.
    timeline_.advanceTo(3.0);
    // Used below as the starting index, so that only lines traced after this point are counted.
    const size_t lines = harness_.trace().lines().size();
    harness_.tap({512, 384});
    harness_.drag({{100, 100}, {300, 300}});
    // Only the touches themselves are traced.
    EXPECT_EQ(harness_.trace().lines().size(), lines + harness_.trace().count("touch", lines));
    // The tap gives a began and an ended; the drag between two points gives a began, a moved and
    // an ended, five in all.
    EXPECT_EQ(harness_.trace().count("touch", lines), 5u);
    EXPECT_GE(harness_.log().count("Vec2(POSX*"), 2u);
    // The hospital must still be there: neither gesture may skip the cut scene.
    EXPECT_NE(hospital(), nullptr);
}

}  // namespace
}  // namespace story_test
