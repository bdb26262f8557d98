// The scene as init leaves it: the mother-and-baby rig (order, z, anchors, places, scales, pose,
// clips), the two poses, the start-up state and timers, and the ways out (back key, home button), after
// which every sound has stopped and the story can be played again.
#include <algorithm>
#include <string>
#include <vector>

#include "BirthCareFixture.h"
#include "Main_Screen.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/director/SceneManager.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Menu.h"

namespace birthcare_test {
namespace {

constexpr double kFrame = engine::testing::Harness::kFrame;

struct RigPart {
    const char* name;
    engine::Node* node;
    engine::Node* parent;
    int z;
    Vec2 position;
    Vec2 anchor;
    Vec2 scale;
    bool visible;
};

TEST_F(BirthCareTest, TheRigIsBuiltAsTheMotherHoldsHerBaby) {
    Brith_care& s = *play_.start();
    const float standard = 0.82f;
    const RigPart parts[] = {
        {"face", s.face_skel, &s, 5, {238, 238}, {0, 0}, {0.81f * standard, 0.81f}, true},
        {"big left hand", s.big_left_hand, &s, 0, {369, 374}, {0.5f, 0.5f}, {standard, 1}, false},
        {"body", s.body, &s, 0, {530, 277}, {0.5f, 0.5f}, {0.87f, 1}, true},
        {"lower arm", s.down_hand1, &s, 2, {283, 416}, {0.1f, 0.85f}, {standard, 1}, true},
        {"lower forearm", s.down_hand2, s.down_hand1, 2, {117, 37}, {0.8f, 0.9f}, {1, 1}, true},
        {"upper arm", s.up_hand1, &s, 2, {167, 356}, {0.1f, 0.85f}, {standard, 1}, true},
        {"baby", s.baby_skel, &s, 5, {278, 200}, {0, 0}, {standard, 1}, true},
        {"sweat marker",
         play_.node("sweat_marker"),
         &s,
         2,
         {306, 325},
         {0.5f, 0.5f},
         {standard, 0.7f},
         false},
        {"red line", play_.node("red_line"), &s, 5, {370, 253}, {0.5f, 0.5f}, {standard, 1}, true},
        {"upper forearm", s.up_hand2, s.up_hand1, 3, {80, 11}, {0.1f, 0.1f}, {1, 1}, true},
        {"big right hand", s.big_right_hand, &s, 3, {310, 270}, {0.5f, 0.5f}, {standard, 1}, false},
        {"breast", play_.node("breast"), &s, 3, {276, 382}, {0.5f, 0.5f}, {standard, 1}, false},
    };
    for (const RigPart& part : parts) {
        SCOPED_TRACE(part.name);
        ASSERT_NE(part.node, nullptr);
        EXPECT_EQ(part.node->getParent(), part.parent);
        EXPECT_EQ(part.node->getLocalZOrder(), part.z);
        EXPECT_EQ(part.node->getPosition(), part.position);
        EXPECT_EQ(part.node->getAnchorPoint(), part.anchor);
        EXPECT_FLOAT_EQ(part.node->getScaleX(), part.scale.x);
        EXPECT_FLOAT_EQ(part.node->getScaleY(), part.scale.y);
        EXPECT_EQ(part.node->isVisible(), part.visible);
    }
    // Among the z 0 parts of the layer the body comes after the resting left hand, so it is drawn over
    // it; the rig comes after the props and before the particles and hints.
    const std::vector<engine::Node*>& children = s.getChildren();
    auto indexOf = [&](const engine::Node* node) {
        return std::ranges::find(children, node) - children.begin();
    };
    EXPECT_LT(indexOf(s.big_left_hand), indexOf(s.body));
    EXPECT_LT(indexOf(play_.node("stage_empty")), indexOf(s.face_skel));
    EXPECT_LT(indexOf(play_.node("breast")), indexOf(s.heart_particles));

    // The sweat rides on the baby's face bone, 10 left and 10 below it, at its own scale.
    ASSERT_NE(play_.node<SkeletonSprite>("sweat_on_face"), nullptr);
    EXPECT_EQ(play_.node<SkeletonSprite>("sweat_on_face")->getParent(), s.baby_skel);
    ASSERT_NE(play_.node<SkeletonSprite>("sweat_on_face")->GetBone(), nullptr);
    EXPECT_EQ(play_.node<SkeletonSprite>("sweat_on_face")->GetBone(), s.baby_skel->findBone("front_face"));
    EXPECT_EQ(play_.node<SkeletonSprite>("sweat_on_face")->GetOffsetX(), -10);
    EXPECT_EQ(play_.node<SkeletonSprite>("sweat_on_face")->GetOffsetY(), -10);
    EXPECT_FALSE(play_.node<SkeletonSprite>("sweat_on_face")->GetAttachedScaling());
    EXPECT_TRUE(play_.node<SkeletonSprite>("sweat_on_face")->isVisible());
    play_.harness.advanceFrames(3);
    const engine::Bone* bone = play_.node<SkeletonSprite>("sweat_on_face")->GetBone();
    EXPECT_NEAR(play_.node<SkeletonSprite>("sweat_on_face")->getPositionX(), bone->worldX() - 10, 1e-3);
    EXPECT_NEAR(play_.node<SkeletonSprite>("sweat_on_face")->getPositionY(), bone->worldY() - 10, 1e-3);
    EXPECT_FLOAT_EQ(play_.node<SkeletonSprite>("sweat_on_face")->getScaleX(), 0.9f);

    EXPECT_TRUE(holdingPose());
    for (engine::SkeletonNode* skeleton : {s.face_skel, s.baby_skel}) {
        const engine::TrackEntry* entry = skeleton->getCurrent(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->loop());
        EXPECT_EQ(skeleton->getCurrent(0), nullptr);
    }
    EXPECT_EQ(s.face_skel->getCurrent(1)->name(), "Idle");
    EXPECT_EQ(s.baby_skel->getCurrent(1)->name(), "Cry");
    // The face's clips were listed in the log.
    size_t listed = 0;
    for (const auto& line : play_.harness.log().lines()) listed += line.message.rfind("Idle_Happy,", 0) == 0;
    EXPECT_EQ(listed, 1u);
}

TEST_F(BirthCareTest, TheTwoPosesSwapTheArmsForTheRestingHandsAndBack) {
    Brith_care& s = *play_.start();
    const Vec2 armAt = s.down_hand1->getPosition();
    s.hide_hand();
    s.hide_hand();
    EXPECT_FALSE(s.down_hand1->isVisible() || s.down_hand2->isVisible() || s.up_hand1->isVisible() ||
                 s.up_hand2->isVisible());
    EXPECT_TRUE(s.big_left_hand->isVisible() && s.big_right_hand->isVisible());
    s.show_hand();
    s.show_hand();
    EXPECT_TRUE(holdingPose());
    EXPECT_EQ(s.down_hand1->getPosition(), armAt);
    EXPECT_FALSE(play_.node("breast")->isVisible());
}

TEST_F(BirthCareTest, AtTheStartOnlyTheScissorsHintShowsAndNothingAnswersForHalfASecond) {
    Brith_care& s = *play_.start();
    EXPECT_EQ(Which_Level, 8);
    EXPECT_EQ(s.step, 0);
    EXPECT_EQ(s.tool, Brith_care::kNoTool);
    EXPECT_EQ(s.duster_panel->getOpacity(), 253);
    EXPECT_EQ(visibleHints(), std::set<std::string>{"hint_scissors"});
    EXPECT_EQ(
        std::ranges::count_if(s.getChildren(),
                              [](engine::Node* n) { return dynamic_cast<HintAnimation*>(n) != nullptr; }),
        18);
    EXPECT_EQ(setting_brith_care->getParent(), &s);
    EXPECT_EQ(setting_brith_care->getLocalZOrder(), 101);
    EXPECT_FALSE(play_.inputOn());
    // A press on the scissors in the first half second reaches nothing.
    play_.harness.touchDown(Play::middle(play_.node("scissors_panel")));
    play_.harness.touchMove(kCutFinger);
    play_.harness.touchUp(kCutFinger);
    EXPECT_EQ(s.tool, Brith_care::kNoTool);
    play_.advanceTo(0.5 + 2 * kFrame);
    EXPECT_TRUE(play_.inputOn());

    const std::optional<SoundStart> cord = started("CUT THE UMBILICAL CORD.mp3");
    ASSERT_TRUE(cord.has_value());
    EXPECT_NEAR(cord->at, 0.5, 1.5 * kFrame);
    const std::optional<SoundStart> cry = started("Baby Cry.mp3");
    ASSERT_TRUE(cry.has_value());
    EXPECT_TRUE(cry->loop);
    EXPECT_NEAR(cry->at, 0.3, 1.5 * kFrame);
    // Cut off after 4 s if the file has not ended by then.
    play_.advanceTo(4.6);
    ASSERT_TRUE(stoppedAt(cord->id).has_value());
    EXPECT_LE(*stoppedAt(cord->id), 4.5 + 1.5 * kFrame);
}

TEST_F(BirthCareTest, TheBackKeyWaitsThreeSecondsAndTheShareSheetAndAnswersOnlyTheBackKey) {
    play_.start();
    play_.advanceTo(3.0 - 2 * kFrame);
    play_.harness.backKey();
    play_.advanceTo(3.2);
    isShareOpen = true;
    play_.harness.backKey();
    isShareOpen = false;
    play_.harness.pressKey(engine::KeyCode::Menu);
    play_.harness.releaseKey(engine::KeyCode::Menu);
    play_.harness.advanceFrames(2);
    EXPECT_FALSE(traced(engine::trace::kTransitionStarted()).has_value());
    play_.harness.backKey();
    play_.harness.advanceFrames(2);
    EXPECT_TRUE(traced(engine::trace::kTransitionStarted()).has_value());
}

// Leaving at any moment stops every sound, the loops included, and nothing the scene had pending
// starts another while the fade covers it; the story can then be played again.
TEST_F(BirthCareTest, LeavingByTheBackKeyStopsEverySoundAndTheSceneCanBePlayedAgain) {
    Brith_care& s = *play_.start();
    play_.advanceTo(3.5);
    play_.doTask(Task::Cut);  // the wipe prompt is due 3 s later
    play_.advance(1.5);       // the scissors' sound is over: the back key answers
    const unsigned cry = s.cry_id;
    const size_t before = mark();
    play_.harness.backKey();
    EXPECT_TRUE(stoppedBy(cry, "stopAll", before));
    play_.advance(2.5);
    EXPECT_NE(play_.harness.findFirst<Main_Screen>(), nullptr);
    EXPECT_EQ(play_.scene(), nullptr);
    for (const char* file : {"WIPE THE SWEATE .mp3", "Face_Idle_sad.mp3", "Baby Cry.mp3", "particle 1.mp3"}) {
        EXPECT_FALSE(started(file, before).has_value()) << file;
    }
    EXPECT_EQ(birth_care_parti, nullptr);
    EXPECT_EQ(setting_brith_care, nullptr);

    Brith_care* second = play_.start();
    play_.advanceTo(3.5);
    play_.doTask(Task::Cut);
    EXPECT_EQ(second->duster_panel->getOpacity(), 255);
    EXPECT_EQ(birth_care_parti->getParent(), second);
}

TEST_F(BirthCareTest, HomeAtTheEndStopsTheSleepSoundAndTheCryForGood) {
    play_.start();
    play_.advanceTo(3.5);
    play_.doTasksUpTo(Task::Bed);
    play_.advance(1.0);
    const unsigned sleep = started("Baby_Sleep.mp3")->id;
    engine::MenuItemImage* home = setting_brith_care->item(1);
    const Vec2 homeAt = home->getParent()->convertToWorldSpace(home->getPosition());
    const size_t before = mark();
    play_.harness.tap(homeAt);
    play_.advance(2.0);
    EXPECT_TRUE(stoppedAt(sleep, before).has_value());
    EXPECT_NE(play_.harness.findFirst<Main_Screen>(), nullptr);
    EXPECT_FALSE(started("Baby Cry.mp3", before).has_value());
    EXPECT_FALSE(started("Face_Idle_sad.mp3", before).has_value());
}

}  // namespace
}  // namespace birthcare_test
