// The mother and the baby as the delivery room builds them: inside the mirrored, half-size rig
// layer, in creation order, with their z orders, anchors, raw child offsets, scales and visibility,
// and their clips on track 1.
#include <string>

#include "DeliveryRoomFixture.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace delivery_room_test {
namespace {

// Width correction the tests expect in the scales below; the fixture resets the game globals, so a
// part scaled by another scaleX fails its row.
constexpr float kSx = 0.82f;  // scaleX after launch

// One expected row per part. Position, anchor and scale are the node's own values relative to its
// parent, before the rig layer's mirroring and halving apply.
struct Part {
    const char* name;
    engine::Node* node;
    engine::Node* parent;
    int z;
    engine::Vec2 position;
    engine::Vec2 anchor;
    float scaleX;
    float scaleY;
    bool visible;
};

using DeliveryRoomRigTest = DeliveryRoomTest;

// Reads the rig after a single frame, so the table describes the parts at the start of the
// waiting, with both big hands and the breast still hidden.
TEST_F(DeliveryRoomRigTest, EveryPartSitsWhereTheRoomPutsIt) {
    Phase3_OperationRoomView* room = startDeliveryRoom();
    ASSERT_NE(room, nullptr);
    const Phase3_OperationRoomView::Rig& rig = room->rig();
    ASSERT_NE(rig.rig_layer, nullptr);
    EXPECT_EQ(rig.rig_layer->getParent(), room);
    EXPECT_EQ(rig.rig_layer->getLocalZOrder(), 0);
    // The minus sign mirrors the whole rig: -0.5 * 0.82 = -0.41 across, against 0.5 upwards.
    EXPECT_FLOAT_EQ(rig.rig_layer->getScaleX(), -0.5f * kSx);
    EXPECT_FLOAT_EQ(rig.rig_layer->getScaleY(), 0.5f);
    EXPECT_EQ(rig.rig_layer->getPosition(), engine::Vec2(-230, 190));

    engine::Node* layer = rig.rig_layer;
    const engine::Vec2 centre{0.5f, 0.5f};
    // Both forearms hang on their arms rather than on the layer, so their scaleX is 1: the arm's
    // 0.82 already reaches them. The face and baby rows take the anchor from the node itself, so
    // those two rows set no anchor of their own.
    const Part parts[] = {
        {"face",
         rig.face_skel,
         layer,
         5,
         {238, 238},
         rig.face_skel->getAnchorPoint(),
         0.81f * kSx,
         0.81f,
         true},
        {"body", rig.body, layer, 0, {558, 277}, centre, 1.0f, 1.0f, true},
        {"lower arm", rig.down_hand1, layer, 2, {283, 416}, {0.1f, 0.85f}, kSx, 1.0f, true},
        {"lower forearm", rig.down_hand2, rig.down_hand1, 2, {117, 37}, {0.8f, 0.9f}, 1.0f, 1.0f, true},
        {"upper arm", rig.up_hand1, layer, 2, {167, 356}, {0.1f, 0.85f}, kSx, 1.0f, true},
        {"baby", rig.baby_skel, layer, 5, {278, 200}, rig.baby_skel->getAnchorPoint(), kSx, 1.0f, true},
        {"sweat picture", rig.sweat_marker, layer, 2, {301, 320}, centre, kSx, 1.0f, true},
        {"red line", rig.red_line, layer, 5, {370, 253}, centre, kSx, 1.0f, true},
        {"upper forearm", rig.up_hand2, rig.up_hand1, 3, {80, 11}, {0.1f, 0.1f}, 1.0f, 1.0f, true},
        {"big left hand", rig.big_left_hand, layer, 2, {379, 364}, centre, kSx, 1.0f, false},
        {"big right hand", rig.big_right_hand, layer, 3, {310, 270}, centre, kSx, 1.0f, false},
        {"breast", rig.breast, layer, 3, {276, 382}, centre, kSx, 1.0f, false},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(p.node->getParent(), p.parent);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->getPosition(), p.position);
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor);
        // Scales are products such as 0.81 * 0.82, so they are compared with a rounding tolerance,
        // while positions and anchors must match exactly.
        EXPECT_FLOAT_EQ(p.node->getScaleX(), p.scaleX);
        EXPECT_FLOAT_EQ(p.node->getScaleY(), p.scaleY);
        EXPECT_EQ(p.node->isVisible(), p.visible);
    }

    // Added in creation order, so among equal z the later part is drawn on top.
    const std::vector<engine::Node*> order = {
        rig.face_skel,    rig.body,     rig.down_hand1,    rig.up_hand1,       rig.baby_skel,
        rig.sweat_marker, rig.red_line, rig.big_left_hand, rig.big_right_hand, rig.breast};
    // Exact comparison: an extra, missing or reordered child fails. The z values run 5, 0, 2, 2, 5
    // and so on, so the list must be in creation order, not sorted by z.
    EXPECT_EQ(layer->getChildren(), order);
    // The room has no bone-following sprite on the baby.
    EXPECT_TRUE(rig.baby_skel->getChildren().empty());
}

TEST_F(DeliveryRoomRigTest, TheMotherIsTiredAndTheBabyCriesOnTrackOneForTheWholeScene) {
    Phase3_OperationRoomView* room = startDeliveryRoom();
    const Phase3_OperationRoomView::Rig& rig = room->rig();
    // The advances add up, giving checks at about 0, 16 and 76 s; the second already lies past the
    // birth at 15 s, which must leave both clips alone.
    for (double seconds : {0.0, 16.0, 60.0}) {
        SCOPED_TRACE(seconds);
        harness_.advance(seconds);
        const engine::TrackEntry* face = rig.face_skel->getCurrent(1);
        const engine::TrackEntry* baby = rig.baby_skel->getCurrent(1);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(baby, nullptr);
        EXPECT_EQ(face->name(), "Idle_Tried_EB");
        EXPECT_EQ(baby->name(), "Cry");
        EXPECT_TRUE(face->loop());
        EXPECT_TRUE(baby->loop());
        // Track 0 must stay empty, so a clip started there fails even while track 1 is right.
        EXPECT_EQ(rig.face_skel->getCurrent(0), nullptr);
        EXPECT_EQ(rig.baby_skel->getCurrent(0), nullptr);
    }
}

}  // namespace
}  // namespace delivery_room_test
