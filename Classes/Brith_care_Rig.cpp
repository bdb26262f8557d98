// The mother and her baby: the mother's body, two jointed arms, the resting hands of the empty-arms
// pose, the feeding picture, her face skeleton, the baby skeleton with the sweat riding on its face and
// the cut mark on the cord. Some parts are placed twice on purpose; the second place is the one seen.
// Depends on: engine sprites and skeletons; the bone-following sprite and the skeleton helpers.
#include "Brith_care.h"
#include "Brith_care_Shared.h"
#include "SkeletonSprite.h"
#include "SpineHelpers.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

using brith_care::at;
using brith_care::setStandardScale;

namespace {

constexpr float kFaceScale = 0.81f;
constexpr float kBodyScaleX = 0.87f;  // the body alone is not narrowed by scaleX
constexpr float kSweatScale = 0.9f;
constexpr engine::Vec2 kSweatOffset{-10, -10};

}  // namespace

void Brith_care::set_charcter() {
    // In this order: later parts of the same z are drawn over earlier ones.
    buildMotherAndArms();
    buildBabyOnTheCord();
    buildUpperHandAndBreast();
}

// Her face, the resting left hand, the body and the jointed arms.
void Brith_care::buildMotherAndArms() {
    face_skel = engine::SkeletonNode::createWithFile("face.json", "face.atlas", 1.0f);
    face_skel->setScale(LayoutFactorX() * kFaceScale * scaleX, LayoutFactorY() * kFaceScale);
    face_skel->setToSetupPose();
    addChild(face_skel, 5);
    face_skel->setPosition(at(238, 238));
    face_skel->setAnimation(1, "Idle", true);
    PrintAllAnimation(face_skel);

    big_left_hand = engine::Sprite::create("Birth_Care_Big_left_hand.png");
    setStandardScale(big_left_hand);
    big_left_hand->setPosition(at(369, 364));
    big_left_hand->setVisible(false);
    addChild(big_left_hand);
    big_left_hand->setPosition(at(369, 374));

    body = engine::Sprite::create("Birth_Care_body.png");
    body->setPosition(at(558, 277));
    setStandardScale(body);
    body->setVisible(true);
    addChild(body);
    body->setScaleX(LayoutFactorX() * kBodyScaleX);
    body->setPosition(at(530, 277));

    down_hand1 = engine::Sprite::create("Birth_Care_dwon hand 01.png");
    down_hand1->setPosition(at(343, 385));
    down_hand1->setPosition(at(283, 416));
    setStandardScale(down_hand1);
    down_hand1->setVisible(true);
    down_hand1->setAnchorPoint({0.1f, 0.85f});
    addChild(down_hand1, 2);

    down_hand2 = engine::Sprite::create("Birth_Care_dwon hand 02.png");
    down_hand2->setAnchorPoint({0.8f, 0.9f});
    down_hand2->setPosition(117, 37);
    down_hand2->setVisible(true);
    down_hand1->addChild(down_hand2, 2);

    up_hand1 = engine::Sprite::create("Birth_Care_up hand 01.png");
    up_hand1->setPosition(at(167, 356));
    setStandardScale(up_hand1);
    up_hand1->setAnchorPoint({0.1f, 0.85f});
    up_hand1->setVisible(true);
    addChild(up_hand1, 2);
}

// The baby, the sweat riding on its face, the wiping target and the cut mark on the cord.
void Brith_care::buildBabyOnTheCord() {
    baby_skel = engine::SkeletonNode::createWithFile("Baby.json", "Baby.atlas", 1.0f);
    setStandardScale(baby_skel);
    baby_skel->setToSetupPose();
    addChild(baby_skel, 5);
    baby_skel->setPosition(at(kBabyHome));
    baby_skel->setAnimation(1, "Cry", true);

    sweat_on_face = SkeletonSprite::create("Birth_Care_Baby_m.png", baby_skel);
    if (sweat_on_face) {
        sweat_on_face->setName("sweat_on_face");
        sweat_on_face->setScale(LayoutFactorMean() * kSweatScale);
        sweat_on_face->AttachBone("front_face", kSweatOffset.x, kSweatOffset.y);
        sweat_on_face->CanUpdateScaling(false);
    }

    // Never seen: its place is the wiping target and its opacity counts the wiping down.
    sweat_marker = engine::Sprite::create("Birth_Care_Baby_m.png");
    sweat_marker->setName("sweat_marker");
    sweat_marker->setPosition(at(306, 325));
    sweat_marker->setScale(LayoutFactorX() * scaleX, LayoutFactorY() * 0.7f);
    addChild(sweat_marker, 2);
    sweat_marker->setVisible(false);

    red_line = engine::Sprite::create("Birth_care_RedLine.png");
    red_line->setName("red_line");
    setStandardScale(red_line);
    red_line->setPosition(at(370, 253));
    addChild(red_line, 5);
}

// The upper hand over the baby, the resting right hand and the feeding picture.
void Brith_care::buildUpperHandAndBreast() {
    up_hand2 = engine::Sprite::create("Birth_Care_up hand 02.png");
    up_hand2->setAnchorPoint({0.1f, 0.1f});
    up_hand2->setPosition(80, 11);
    up_hand2->setVisible(true);
    up_hand1->addChild(up_hand2, 3);

    big_right_hand = engine::Sprite::create("Birth_Care_Big_Right_hand.png");
    setStandardScale(big_right_hand);
    big_right_hand->setPosition(at(310, 270));
    big_right_hand->setVisible(false);
    addChild(big_right_hand, 3);

    breast = engine::Sprite::create("Birth_Care_boobs.png");
    breast->setName("breast");
    setStandardScale(breast);
    breast->setPosition(at(276, 382));
    breast->setVisible(false);
    addChild(breast, 3);
}

void Brith_care::hide_hand() {
    down_hand1->setVisible(false);
    down_hand2->setVisible(false);
    up_hand1->setVisible(false);
    up_hand2->setVisible(false);
    big_left_hand->setVisible(true);
    big_right_hand->setVisible(true);
}

void Brith_care::show_hand() {
    down_hand1->setVisible(true);
    down_hand2->setVisible(true);
    up_hand1->setVisible(true);
    up_hand2->setVisible(true);
    big_left_hand->setVisible(false);
    big_right_hand->setVisible(false);
}
