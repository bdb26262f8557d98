// Depends on: engine layers, sprites, skeletons, actions, listeners, audio, scene manager, log; the
// game globals, analytics, skeleton helpers, sound action, settings panel, the round fade, the main
// screen and the delivery room.
#include "ivra_hospital_outer.h"

#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "Main_Screen.h"
#include "Phase3_OperationRoomView.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "SpineHelpers.h"
#include "TransitionRoundFade.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

constexpr const char* kScreenName = "Marevelle : Ivra hospital outer";
constexpr const char* kTyrePicture = "hospital_view_tayer.png";

engine::AudioEngine& audio() {
    return engine::context().audio();
}

// A tyre at a raw point of the ambulance that turns twice while the ambulance drives.
engine::Sprite* addTyre(engine::Node* ambulance, engine::Vec2 point) {
    // Both tyres use the one picture. The point is in the ambulance picture's own coordinates and
    // does not go through DesignPoint; as a child the tyre inherits the ambulance's movement and
    // scale.
    engine::Sprite* tyre = engine::Sprite::create(kTyrePicture);
    tyre->setPosition(point);
    ambulance->addChild(tyre);
    tyre->stopAllActions();
    // 720 degrees over 2.5 s is 288 degrees a second. The turn lasts as long as the ambulance's
    // move, so the tyres come to rest with it.
    tyre->runAction(
        engine::RotateBy::create(ivra_hospital_outer::kDriveSeconds, ivra_hospital_outer::kTyreTurn));
    return tyre;
}

// A character of the walking pair, at 0.9 of the standard size, in its setup pose.
engine::SkeletonNode* addCharacter(engine::Node* parent, const char* json, const char* atlas,
                                   engine::Vec2 point, const char* clip) {
    engine::SkeletonNode* character = engine::SkeletonNode::createWithFile(json, atlas, 1.0f);
    // Width takes the extra factor scaleX and height does not, just as for the ambulance.
    character->setScale(LayoutFactorX() * 0.9f * scaleX, LayoutFactorY() * 0.9f);
    character->setToSetupPose();
    parent->addChild(character, 5);
    character->setPosition(point);
    // The clip loops on track 1. stopNurseAnim and navigate set their clips on the same track, so
    // theirs replace this one instead of playing beside it.
    character->setAnimation(1, clip, true);
    return character;
}

}  // namespace

ivra_hospital_outer* ivra_hospital_outer::create() {
    return engine::createObject<ivra_hospital_outer>();
}

engine::Scene* ivra_hospital_outer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the scene is returned empty rather than as null.
    if (ivra_hospital_outer* layer = create()) scene->addChild(layer);
    return scene;
}

// Builds the whole scene and starts every action and timer from the same moment; nothing later
// waits for another step to finish. kDriveSeconds sets the drive, the tyres, the start of the walk
// and the change of sound, while the stop, voice and leaving times are separate constants. With a
// drive of 4 s, for example, the walk would end at 4 + 3.5 = 7.5 s, after navigate at 7 s.
bool ivra_hospital_outer::init() {
    if (!Layer::init()) return false;
    // These names are repeated where the sounds are played and must match letter for letter,
    // including the space before ".mp3" in the two spoken lines.
    PreloadEffects({"ambulance entry.mp3",
                    "THE AMBULANCE HAS ARRIVE IT'S TIME TO TAKE HER TO THE HOSPITAL .mp3",
                    "Nurse_Walk_Back.mp3", "FINALLY WE REACH TO THE HOSPITAL TAKE CARE .mp3"});
    GoogleAnalytics::sendScreen(kScreenName);

    // Without a panel the scene still runs, and setting_hospital_view keeps its earlier value.
    // Order 101 puts the panel above the ambulance (1) and the characters (0).
    if (SettingPanel* panel = SettingPanel::create()) {
        setting_hospital_view = panel;
        addChild(panel, 101);
        panel->setPositionX(panel->getPositionX() - static_cast<float>(I5_Width));
        panel->setPositionX(panel->getPositionX() - kPanelShift);
    }

    const engine::Size window = engine::context().sceneManager().getWinSize();
    background_ = engine::Sprite::create("hospital_view_Background.png");
    background_->setPosition(window.width / 2, window.height / 2);
    background_->setScale(LayoutFactorX(), LayoutFactorY());
    addChild(background_);

    // The siren loops, so it sounds until it is stopped by this id.
    ambulanceSoundId_ = PlayEffect("ambulance entry.mp3", true);
    ambulance_ = engine::Sprite::create("hospital_view_ambulance new.png");
    // Starts at x = 511 - 1024 = -513, left of the 1024-wide design area; the move below ends at x
    // = 1224, beyond its right edge.
    ambulance_->setPosition(DesignPoint(511 - 1024, 340));
    ambulance_->setScale(LayoutFactorX() * scaleX, LayoutFactorY());
    addChild(ambulance_, 1);

    redLight_ = engine::Sprite::create("hospital_view_read_light_1.png");
    redLight_->setPosition(690, 535);
    ambulance_->addChild(redLight_, 1);
    std::vector<std::string> flashes;
    // Gives the pictures ending in _1 and _2. At 0.1 s each, one blink takes 0.2 s, and it repeats
    // even after the tyres stop.
    for (int frame = 1; frame <= 2; ++frame) {
        flashes.push_back(getFormatedString("hospital_view_read_light_%d.png", frame));
    }
    redLight_->runAction(engine::RepeatForever::create(engine::FrameAnimation::create(
        engine::AnimationFrames::createWithFiles(flashes, kLightFrameSeconds))));

    frontTyre_ = addTyre(ambulance_, {801, 110});
    rearTyre_ = addTyre(ambulance_, {186, 110});
    ambulance_->stopAllActions();
    ambulance_->runAction(engine::MoveTo::create(kDriveSeconds, DesignPoint(1224, 297)));

    // Must come before the next two lines: characterLayer_ is null until set_charter creates it.
    set_charter();
    characterLayer_->stopAllActions();
    // The slide runs from 2.5 s to 2.5 + 3.5 = 6 s, so it ends one second before navigate.
    characterLayer_->runAction(engine::Sequence::create(
        {engine::Delay::create(kDriveSeconds), engine::MoveTo::create(kWalkSeconds, DesignPoint(-50, 0))}));
    // The background only carries this timed sequence; nothing on it moves.
    background_->runAction(engine::Sequence::create({
        engine::Delay::create(kClosingVoiceDelay),
        SoundAction::create("FINALLY WE REACH TO THE HOSPITAL TAKE CARE .mp3", kClosingVoiceSeconds, 0),
    }));

    scheduleOnce(&ivra_hospital_outer::stopAmbSnd, kDriveSeconds);
    scheduleOnce(&ivra_hospital_outer::stopNurseAnim, kStopWalkDelay);
    scheduleOnce(&ivra_hospital_outer::navigate, kNavigateDelay);
    listen();
    return true;
}

void ivra_hospital_outer::set_charter() {
    // Alpha 0 makes the layer invisible: it serves as a container, so that one move slides both
    // characters together. Order 0 keeps them behind the ambulance.
    characterLayer_ =
        engine::ColorLayer::create({100, 100, 100, 0}, 1024 * LayoutFactorX(), 768 * LayoutFactorY());
    addChild(characterLayer_, 0);
    // Waits 100 design units beyond the right edge of the 1024-wide area until the slide starts.
    characterLayer_->setPosition(DesignPoint(1124, 0));

    nurse_ = addCharacter(characterLayer_, "Side_charcter.json", "Side_charcter.atlas", DesignPoint(115, 30),
                          "Walk_Back");
    mother_ = addCharacter(characterLayer_, "face_hispital.json", "face_hispital.atlas",
                           DesignPoint(290, 220), "Idle_sad");
    PrintAllAnimation(mother_);
    scheduleOnce(&ivra_hospital_outer::Start_Vocal, kVocalDelay);
}

void ivra_hospital_outer::listen() {
    engine::EventDispatcher& events = engine::context().events();
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onKeyReleased(key); };
    events.addEventListenerWithSceneGraphPriority(keys, this);

    auto* touches = engine::TouchListener::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchesBegan(touch); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchesMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchesEnded(touch); };
    events.addEventListenerWithSceneGraphPriority(touches, this);
}

void ivra_hospital_outer::Start_Vocal() {
    PlayEffect("THE AMBULANCE HAS ARRIVE IT'S TIME TO TAKE HER TO THE HOSPITAL .mp3");
}

void ivra_hospital_outer::stopAmbSnd() {
    // walkSoundId_ is 0 until this runs, so this timer has to fire before stopNurseAnim, which
    // stops the footsteps by that id.
    walkSoundId_ = PlayEffect("Nurse_Walk_Back.mp3", true);
    audio().stopEffect(ambulanceSoundId_);
}

void ivra_hospital_outer::stopNurseAnim() {
    audio().stopEffect(ambulanceSoundId_);
    audio().stopEffect(walkSoundId_);
    frontTyre_->stopAllActions();
    rearTyre_->stopAllActions();
    // Puts only the slots back, not the bones, before the walk clip plays one last time without
    // looping. The mother keeps her looping clip.
    nurse_->setSlotsToSetupPose();
    nurse_->setAnimation(1, "Walk_Back", false);
}

void ivra_hospital_outer::navigate() {
    nurse_->setToSetupPose();
    nurse_->setAnimation(1, "Ideal", false);
    // Effects belong to the audio engine, not to this scene, so they are silenced before the
    // change. This also cuts the closing voice, begun at 5 s.
    audio().stopAllEffects();
    audio().stopEffect(ambulanceSoundId_);
    engine::context().sceneManager().replaceScene(
        engine::TransitionFade::create(kFadeSeconds, Phase3_OperationRoomView::createScene()));
}

bool ivra_hospital_outer::onTouchesBegan(engine::Touch* touch) {
    touchPoint_ = ambulance_->convertToNodeSpace(touch->getLocation());
    // Returning true claims the touch, so that the moved and ended handlers receive the rest of
    // it.
    return true;
}

void ivra_hospital_outer::onTouchesMoved(engine::Touch* touch) {
    touchPoint_ = ambulance_->convertToNodeSpace(touch->getLocation());
}

void ivra_hospital_outer::onTouchesEnded(engine::Touch* touch) {
    touchPoint_ = ambulance_->convertToNodeSpace(touch->getLocation());
    // Prints the point in the ambulance's own coordinates, the space the tyres and the light are
    // placed in: a release at (801, 110) logs "Vec2(POSX*801,POSY*110)".
    engine::log("Vec2(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x, touchPoint_.y);
}

void ivra_hospital_outer::onKeyReleased(engine::KeyCode key) {
    if (isShareOpen || key != engine::KeyCode::Back) return;
    audio().stopAllEffects();
    engine::context().sceneManager().replaceScene(
        TransitionRoundFade::create(kFadeSeconds, Main_Screen::createScene()));
}
