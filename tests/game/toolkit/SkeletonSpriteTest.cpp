// The bone-following sprite on a hand-made skeleton whose "front_face" bone stands at (100, 200),
// turned 30 degrees and scaled (1, 2), and slides 10 points right during "Idle".
#include <gtest/gtest.h>

#include "SkeletonSprite.h"
#include "ToolkitFixture.h"

namespace {

using toolkit_test::ToolkitTest;

// Checks how a sprite takes over the position, scale and rotation of a skeleton bone. Creating the
// sprite with a skeleton node also makes it that node's child; AttachBone then names the bone and
// the offsets, and the values are taken over as frames advance. That is why the tests step the
// clock between attaching and reading. Three switches turn the following of position, scale and
// rotation off separately, and the remaining tests cover unknown bones, bad pictures and settings
// that must not affect the placement.
class SkeletonSpriteTest : public ToolkitTest {
protected:
    SkeletonSpriteTest() : face_(addSkeleton()) {}
    engine::SkeletonNode* face_;
};

TEST_F(SkeletonSpriteTest, FollowsTheBonePlusOffsetsEveryFrame) {
    SkeletonSprite* sweat = SkeletonSprite::create("sweat.png", face_);
    ASSERT_NE(sweat, nullptr);
    EXPECT_EQ(sweat->getParent(), face_);
    EXPECT_EQ(sweat->getSkeletonNode(), face_);
    sweat->AttachBone("front_face", -10, -10);
    face_->setAnimation(0, "Idle", true);
    for (int frame = 0; frame < 30; ++frame) {
        harness_.advanceFrames(1);
        // The expected place is read from the bone in each frame, because \"Idle\" keeps moving
        // it.
        const engine::Bone* bone = face_->findBone("front_face");
        ASSERT_EQ(sweat->GetBone(), bone);
        EXPECT_NEAR(sweat->getPositionX(), bone->worldX() - 10, 1e-4);
        EXPECT_NEAR(sweat->getPositionY(), bone->worldY() - 10, 1e-4);
    }
    // The bone starts at x 100, so the sprite starts at 90. Passing 90.5 proves that the loop did
    // not just compare two things standing still.
    EXPECT_GT(sweat->getPositionX(), 90.5f) << "the bone moved and the sprite with it";
}

TEST_F(SkeletonSpriteTest, ScaleAxesCrossAndRotationIsTheOffsetMinusTheBonesOwnAngle) {
    SkeletonSprite* sweat = SkeletonSprite::create("sweat.png", face_);
    sweat->AttachBone("front_face");
    harness_.advanceFrames(1);
    EXPECT_NEAR(sweat->getScaleX(), 2.0f, 1e-5) << "x follows the bone's y";
    EXPECT_NEAR(sweat->getScaleY(), 1.0f, 1e-5) << "y follows the bone's x";
    // With no rotation offset the result is 0 - 30 = -30.
    EXPECT_NEAR(sweat->getRotation(), -30.0f, 1e-4);
    // After the two position offsets come the x scale, y scale and rotation offsets. Because the
    // axes cross, scale x is 2 + 0.25 = 2.25 and scale y is 1 + 0.5 = 1.5; rotation is 40 - 30 =
    // 10.
    sweat->AttachBone("front_face", 1, 2, 0.5f, 0.25f, 40);
    harness_.advanceFrames(1);
    EXPECT_NEAR(sweat->getScaleX(), 2.25f, 1e-5) << "plus the y scale offset";
    EXPECT_NEAR(sweat->getScaleY(), 1.5f, 1e-5) << "plus the x scale offset";
    EXPECT_NEAR(sweat->getRotation(), 10.0f, 1e-4);
    EXPECT_EQ(sweat->getPosition(), engine::Vec2(101, 202));
}

TEST_F(SkeletonSpriteTest, SwitchedOffFollowingKeepsWhatTheSceneSet) {
    SkeletonSprite* sweat = SkeletonSprite::create("sweat.png", face_);
    sweat->AttachBone("front_face", -10, -10);
    sweat->setScale(0.7f);
    // Following is switched off before the first frame runs; a frame in between would replace 0.7
    // with the bone's scale.
    sweat->CanUpdateScaling(false);
    harness_.advanceFrames(2);
    EXPECT_FLOAT_EQ(sweat->getScaleX(), 0.7f);
    // Rotation still follows the bone, so the switches work independently.
    EXPECT_NEAR(sweat->getRotation(), -30.0f, 1e-4);
    sweat->CanUpdateRotation(false);
    sweat->CanUpdatePosition(false);
    // The values are set after the switches are off, and two more frames must leave them alone.
    sweat->setPosition(100000, 100000);
    sweat->setRotation(5);
    harness_.advanceFrames(2);
    EXPECT_EQ(sweat->getPosition(), engine::Vec2(100000, 100000));
    EXPECT_FLOAT_EQ(sweat->getRotation(), 5);
    EXPECT_FALSE(sweat->GetAttachedScaling() || sweat->GetAttachedRotation() || sweat->GetAttachedPosition());
}

TEST_F(SkeletonSpriteTest, AnUnknownBoneLogsTheAssertionAndTheSpriteStaysPut) {
    SkeletonSprite* sweat = SkeletonSprite::create("sweat.png", face_);
    sweat->setPosition(3, 4);
    sweat->AttachBone("no_such_bone", -10, -10);
    harness_.advanceFrames(2);
    EXPECT_EQ(sweat->GetBone(), nullptr);
    EXPECT_EQ(sweat->getPosition(), engine::Vec2(3, 4));
    // The offsets are stored even though the bone was not found.
    EXPECT_FLOAT_EQ(sweat->GetOffsetX(), -10);
    // Two frames have passed and there is still one line: the failure is logged on attaching, not
    // on every frame.
    EXPECT_EQ(logLines("Argument must be non-NULL, Can not find Bone"), 1u);
}

TEST_F(SkeletonSpriteTest, BadPicturesAndNodesGiveNoSprite) {
    EXPECT_EQ(SkeletonSprite::create("", face_), nullptr);
    EXPECT_EQ(logLines("Invalid filename for sprite"), 1u);
    EXPECT_EQ(SkeletonSprite::create("missing.png", face_), nullptr);
    EXPECT_EQ(SkeletonSprite::create("sweat.png", nullptr), nullptr);
    // None of the failed calls may leave a half-made child on the skeleton.
    EXPECT_EQ(face_->getChildrenCount(), 0u);
    SkeletonSprite* part = SkeletonSprite::create("sweat.png", engine::Rect(0, 0, 8, 4), face_);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize().width, 8);
    // Without arguments a sprite is still created, but it has no skeleton to follow.
    SkeletonSprite* plain = SkeletonSprite::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getSkeletonNode(), nullptr);
}

TEST_F(SkeletonSpriteTest, ForcedVisibilityTrackAndExclusionsChangeNothingElse) {
    SkeletonSprite* sweat = SkeletonSprite::create("sweat.png", face_);
    sweat->AttachBone("front_face");
    sweat->SetForcedVisibility(true);
    sweat->SetTrack(3);
    sweat->ExcludedAnimationInList("Idle");
    sweat->ExcludedAnimationInList("Dance");
    harness_.advanceFrames(1);
    EXPECT_TRUE(sweat->GetForcedVisibility());
    EXPECT_EQ(sweat->GetTrack(), 3);
    EXPECT_TRUE(sweat->isVisible());
    EXPECT_EQ(sweat->getPosition(), engine::Vec2(100, 200));
    // \"Dance\" is not a clip of this skeleton; it causes the one log line below but is kept in
    // the list all the same.
    EXPECT_EQ(sweat->excludedAnimations(), (std::vector<std::string>{"Idle", "Dance"}));
    EXPECT_EQ(logLines("Invalid Animation Name"), 1u);
}

}  // namespace
