// Depends on: engine layers, sprites, labels, skeletons, actions, listeners, audio, scene manager, log
// and random source; the game globals, the layout helpers, the settings panel, the sound action, the
// skeleton helpers, the round fade, the bridge, analytics, the main screen and the birth care scene.
#include "Phase3_OperationRoomView.h"

#include "Brith_care.h"
#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "Main_Screen.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "SpineHelpers.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/log/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

// Stages the birth behind a curtained window and then lets the player go on to the care scene.
// init builds the rig, the room, the clock and a collapsed Enter button, then schedules three
// callbacks. Start_Vocal starts the ticking and queues the timed changes of clock, curtains and
// button. crySound marks the birth and sets the button pulsing, which gives it an area to tap.
// tapEnter silences the room and schedules redirLevel, while the back key leads to the main screen
// instead.
constexpr const char* kScreenName = "Marevelle : Phase3_OperationRoomView";
constexpr const char* kTimerSound = "Timer.mp3";
constexpr const char* kCrySound = "Baby Cry.mp3";
constexpr const char* kHelpVoice = "LET'S HELP MOM TO GIVE BIRTH TO BEAUTIFUL BABY .mp3";
constexpr const char* kBoyVoice = "CONGRATULATIONS IT'S A BOY .mp3";
constexpr const char* kGirlVoice = "CONGRATULATIONS IT'S A GIRL .mp3";
constexpr const char* kCurtainSound = "Curtain up.mp3";
constexpr int kPanelZ = 101;
constexpr float kPanelShift = 80.0f;
// The button comes up to full size and the clock and closed curtain go 1 s after the birth; the
// curtain sound starts the open curtain's fade at the birth plus 0.5 s of the clock's last turn.
constexpr float kRevealDelay = 16.0f;
// One second less than kRevealDelay. Both count from Start_Vocal, so the hands stand still for 1 s
// before the clock is hidden.
constexpr float kClockTurn = 15.0f;
constexpr float kCurtainSoundSeconds = 0.2f;
constexpr engine::Color3B kClockCentreColour{58, 10, 105};

float fx() {
    return LayoutFactorX();
}
float fy() {
    return LayoutFactorY();
}
// A design point in the window.
engine::Vec2 at(float x, float y) {
    // Scales the position only; the size of a sprite is set separately by its own scale.
    return {x * fx(), y * fy()};
}

engine::AudioEngine& audio() {
    return engine::context().audio();
}
unsigned playEffect(const char* file, bool loop = false) {
    return PlayEffect(file, loop);
}

// A sprite at a design point with the scale (sx, sy), added to the parent at z.
engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 point, float sx, float sy,
                          int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(point);
    sprite->setScale(sx, sy);
    parent->addChild(sprite, z);
    return sprite;
}

// The Enter button's pulse between 0.8 and its full size, 0.2 s each way (the tap's pop: 0.1 s).
engine::Sequence* pulse(float seconds) {
    // Both steps are absolute, so the pulse works from any starting scale, including the 0 the
    // button is built with. One beat takes twice `seconds`: 0.4 s for 0.2.
    return engine::Sequence::create({
        engine::ScaleTo::create(seconds, 0.8f * fx() * scaleX, 0.8f * fy()),
        engine::ScaleTo::create(seconds, fx() * scaleX, fy()),
    });
}

}  // namespace

Phase3_OperationRoomView* Phase3_OperationRoomView::create() {
    return engine::createObject<Phase3_OperationRoomView>();
}

engine::Scene* Phase3_OperationRoomView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Phase3_OperationRoomView* layer = create()) scene->addChild(layer);
    return scene;
}

bool Phase3_OperationRoomView::init() {
    if (!Layer::init()) return false;
    PreloadEffects(
        {kTimerSound, kHelpVoice, kCurtainSound, kBoyVoice, kGirlVoice, kCrySound, "Tap Button.mp3"});
    GoogleAnalytics::sendScreen(kScreenName);
    demoClass::ZELKPromotion_ShowHomeScreenPopup(false);
    demoClass::ZELKPromotion_HideMoreButton();

    // The global is assigned even when no panel could be created, so it may be null afterwards.
    Sttng_P3 = SettingPanel::create();
    if (Sttng_P3) {
        addChild(Sttng_P3, kPanelZ);
        Sttng_P3->setPositionX(Sttng_P3->getPositionX() - kPanelShift);
    }

    const engine::Size window = engine::context().sceneManager().getWinSize();
    background_ = addSprite(this, "Phase3_Bg_Ipad.png", {window.width / 2, window.height / 2}, fx(), fy());
    // While this runs the back key does nothing.
    background_->runAction(engine::Delay::create(kBackKeyLock));

    scheduleOnce(&Phase3_OperationRoomView::Start_Vocal, kVoiceDelay);
    // The order of these builders matters: nodes with equal z are drawn in the order they were
    // added, and buildClock hangs its parts on the clock_ that buildRoom creates.
    set_charcter();
    buildRoom();
    buildClock();
    buildEnterButton();
    scheduleOnce(&Phase3_OperationRoomView::crySound, kBirthDelay);
    scheduleOnce(&Phase3_OperationRoomView::EnabledKeyBack, kKeyBackDelay);
    listenToTouches();
    return true;
}

// Added after the rig, so the window's glass, curtains and frame and the furniture lie over it.
void Phase3_OperationRoomView::buildRoom() {
    glass_ = addSprite(this, "Phase3_Glass.png", at(281, 605), fx(), fy());
    openCurtain_ = addSprite(this, "Phase3_CurtainOpen.png", at(276, 676), fx() * 0.87f, fy());
    // Starts transparent; Start_Vocal fades it in.
    openCurtain_->setOpacity(0);
    closedCurtain_ = addSprite(this, "Phase3_CurtainClose.png", at(279, 541), fx() * 0.87f, fy());
    // Comes after both curtains so that the frame covers their edges.
    windowFrame_ = addSprite(this, "Phase3_Wodden.png", at(271, 563), fx(), fy());
    chair_ = addSprite(this, "Phase3_chair.png", at(367, 214), fx(), fy());
    flower_ = addSprite(this, "Phase3_Flower.png", at(70, 304), fx(), fy());
    clock_ = addSprite(this, "Phase3_clock.png", at(567, 549), fx() * scaleX, fy());
}

void Phase3_OperationRoomView::buildClock() {
    shortHand_ = engine::Sprite::create("Phase3_ClockTick.png");
    // Anchored at the middle of the lower edge, so that the hand turns about its base and not
    // about its centre.
    shortHand_->setAnchorPoint({0.5f, 0.0f});
    // The point lies in the clock's own space but still passes through at(), so the layout factors
    // act here and again through the clock's scale.
    shortHand_->setPosition(at(78, 85));
    clock_->addChild(shortHand_, 0);
    shortHand_->setRotation(kShortHandStart);

    longHand_ = engine::Sprite::create("Phase3_ClockTick.png");
    longHand_->setAnchorPoint({0.5f, 0.0f});
    longHand_->setPosition(at(74, 86));
    clock_->addChild(longHand_, 0);

    // Added after both hands at the same z, so the disc covers their pivots.
    clockCentre_ = engine::Sprite::create("Phase3_clock_Round.png");
    clockCentre_->setPosition(at(76, 84));
    clock_->addChild(clockCentre_, 0);
    clockCentre_->setColor(kClockCentreColour);
}

void Phase3_OperationRoomView::buildEnterButton() {
    // Collapsed until the birth: a box without area, which no tap hits.
    enterButton_ = addSprite(this, "Phase3_EnterBtn.png", at(828, 450), 0, 0);
    enterLabel_ = engine::Label::createWithTTF("Enter", "cars.ttf", 30);
    enterLabel_->setPosition(at(73, 33));
    // As a child of the button the label shares its scale, so it appears and pulses with it.
    enterButton_->addChild(enterLabel_, 0);
}

void Phase3_OperationRoomView::set_charcter() {
    rig_.rig_layer = engine::Layer::create();
    addChild(rig_.rig_layer);
    // Mirrored left to right and half size: the mother is seen through the window, far off.
    rig_.rig_layer->setScale(-fx() * 0.5f * scaleX, fy() * 0.5f);
    rig_.rig_layer->setPosition(at(-230, 190));
    engine::Layer* rig = rig_.rig_layer;

    rig_.face_skel = engine::SkeletonNode::createWithFile("face.json", "face.atlas", 1.0f);
    rig_.face_skel->setScale(fx() * 0.81f * scaleX, fy() * 0.81f);
    rig_.face_skel->setToSetupPose();
    rig->addChild(rig_.face_skel, 5);
    rig_.face_skel->setPosition(at(238, 238));
    rig_.face_skel->setAnimation(1, "Idle_Tried_EB", true);
    PrintAllAnimation(rig_.face_skel);

    // Added at z 0, so the parts at z 2, 3 and 5 are drawn over the body.
    rig_.body = addSprite(rig, "Birth_Care_body.png", at(558, 277), fx(), fy());

    rig_.down_hand1 = engine::Sprite::create("Birth_Care_dwon hand 01.png");
    rig_.down_hand1->setPosition(at(343, 385));
    rig_.down_hand1->setPosition(at(283, 416));
    rig_.down_hand1->setScale(fx() * scaleX, fy());
    rig_.down_hand1->setAnchorPoint({0.1f, 0.85f});
    rig->addChild(rig_.down_hand1, 2);

    rig_.down_hand2 = engine::Sprite::create("Birth_Care_dwon hand 02.png");
    rig_.down_hand2->setAnchorPoint({0.8f, 0.9f});
    // Raw numbers, without at(): the point lies in the picture of the first hand part, whose scale
    // already holds the layout factors.
    rig_.down_hand2->setPosition(117, 37);
    rig_.down_hand1->addChild(rig_.down_hand2, 2);

    rig_.up_hand1 = addSprite(rig, "Birth_Care_up hand 01.png", at(167, 356), fx() * scaleX, fy(), 2);
    // The position names the anchor point, so changing the anchor after placing shifts the
    // picture: its point (0.1, 0.85) now lies on the design point.
    rig_.up_hand1->setAnchorPoint({0.1f, 0.85f});

    rig_.baby_skel = engine::SkeletonNode::createWithFile("Baby.json", "Baby.atlas", 1.0f);
    rig_.baby_skel->setScale(fx() * scaleX, fy());
    rig_.baby_skel->setToSetupPose();
    rig->addChild(rig_.baby_skel, 5);
    rig_.baby_skel->setPosition(at(278, 200));
    // The crying clip loops from the moment the room is built. The birth adds the sound but does
    // not change the animation.
    rig_.baby_skel->setAnimation(1, "Cry", true);

    rig_.sweat_marker = addSprite(rig, "Birth_Care_Baby_m.png", at(301, 320), fx() * scaleX, fy(), 2);
    rig_.red_line = addSprite(rig, "Birth_care_RedLine.png", at(370, 253), fx() * scaleX, fy(), 5);

    rig_.up_hand2 = engine::Sprite::create("Birth_Care_up hand 02.png");
    rig_.up_hand2->setAnchorPoint({0.1f, 0.1f});
    rig_.up_hand2->setPosition(80, 11);
    // The z of 3 orders this part among the children of up_hand1, not among the other rig parts.
    rig_.up_hand1->addChild(rig_.up_hand2, 3);

    rig_.big_left_hand = addSprite(rig, "Birth_Care_Big_left_hand.png", at(379, 364), fx() * scaleX, fy(), 2);
    // This part and the two below are created but hidden, so the rig's pointers are set although
    // this scene does not show them.
    rig_.big_left_hand->setVisible(false);
    rig_.big_right_hand =
        addSprite(rig, "Birth_Care_Big_Right_hand.png", at(310, 270), fx() * scaleX, fy(), 3);
    rig_.big_right_hand->setVisible(false);
    rig_.breast = addSprite(rig, "Birth_Care_boobs.png", at(276, 382), fx() * scaleX, fy(), 3);
    rig_.breast->setVisible(false);
}

void Phase3_OperationRoomView::listenToTouches() {
    auto* touches = engine::TouchListener::create();
    // Touches are passed on, so other listeners can react to a tap that this layer has seen.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchesBegan(touch); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchesMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchesEnded(touch); };
    engine::context().events().addEventListenerWithSceneGraphPriority(touches, this);
}

void Phase3_OperationRoomView::Start_Vocal(float /*dt*/) {
    // Loops until crySound or a way out of the room stops it, so the id has to be kept.
    timerSoundId_ = playEffect(kTimerSound, true);
    playEffect(kHelpVoice);
    // The actions below count from this callback, not from init, so a change of kVoiceDelay moves
    // them all together.
    enterButton_->runAction(engine::Sequence::create(
        {engine::Delay::create(kRevealDelay), engine::ScaleTo::create(0.2f, fx() * scaleX, fy())}));
    // A relative full turn brings the long hand back to its starting angle, while the short hand
    // goes to a fixed end angle in the same 15 s.
    longHand_->runAction(engine::RotateBy::create(kClockTurn, 360));
    shortHand_->runAction(engine::RotateTo::create(kClockTurn, kShortHandEnd));
    // Hiding the clock hides its hands and centre too, as they are its children.
    clock_->runAction(
        engine::Sequence::create({engine::Delay::create(kRevealDelay), engine::Hide::create()}));
    closedCurtain_->runAction(
        engine::Sequence::create({engine::Delay::create(kRevealDelay), engine::FadeOut::create(0.5f)}));
    // crySound is scheduled from init with the same kBirthDelay, so the curtain sound comes
    // kVoiceDelay after the birth.
    openCurtain_->runAction(engine::Sequence::create({
        engine::Delay::create(kBirthDelay),
        SoundAction::create(kCurtainSound, kCurtainSoundSeconds, 0),
        engine::FadeIn::create(0.4f),
    }));
}

void Phase3_OperationRoomView::EnabledKeyBack(float /*dt*/) {
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onKeyReleased(key); };
    engine::context().events().addEventListenerWithSceneGraphPriority(keys, this);
}

void Phase3_OperationRoomView::crySound(float /*dt*/) {
    // The first beat lifts the button from scale 0, and from then on enterButtonHit can succeed.
    enterButton_->runAction(engine::RepeatForever::create(pulse(0.2f)));
    // The remainder is 0 or 1, so k is 1 for the boy's voice or 2 for the girl's, with equal
    // chance.
    const int k = static_cast<int>(engine::arc4random() % 2) + 1;
    playEffect(k == 1 ? kBoyVoice : kGirlVoice);
    audio().stopEffect(timerSoundId_);
    // The old id is stopped before it is overwritten; otherwise a repeated call would leave a cry
    // looping with no id to stop it by.
    audio().stopEffect(crySoundId_);
    crySoundId_ = playEffect(kCrySound, true);
}

void Phase3_OperationRoomView::redirLevel(float /*dt*/) {
    Touch_Disable();
    // The care scene is built here, before the fade begins.
    engine::context().sceneManager().replaceScene(
        TransitionRoundFade::create(kBirthCareFade, Brith_care::createScene()));
}

// Reads touchPoint_, so the caller must store the current touch first. The point and the box share
// one space because the button is a direct child of the layer.
bool Phase3_OperationRoomView::enterButtonHit() const {
    const engine::Rect box = enterButton_->getBoundingBox();
    // A collapsed button still has a box: a single point, which a tap exactly there would hit.
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(touchPoint_);
}

bool Phase3_OperationRoomView::onTouchesBegan(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (enterButtonHit()) tapEnter();
    // Claims every touch, hit or miss, so that the move and end callbacks follow.
    return true;
}

void Phase3_OperationRoomView::tapEnter() {
    // The endless pulse and any grow step still waiting must go first, or they would work against
    // the single pop started below.
    enterButton_->stopAllActions();
    enterButton_->runAction(pulse(0.1f));
    // Must come before the tap sound, which would otherwise be cut off along with the rest.
    audio().stopAllEffects();
    Tap_Sound();
    // The room leaves a moment later; the tap is the last sound it makes.
    beginLeaving();
    // With input off, a second tap cannot schedule the change of scene again.
    Touch_Disable();
    audio().stopEffect(crySoundId_);
    scheduleOnce(&Phase3_OperationRoomView::redirLevel, kRedirectDelay);
    // Restarts the lock used at the beginning, so the back key is also refused by the
    // running-action test while the redirect is pending.
    background_->runAction(engine::Delay::create(kBackKeyLock));
}

void Phase3_OperationRoomView::onTouchesMoved(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void Phase3_OperationRoomView::onTouchesEnded(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    engine::log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint_.x, touchPoint_.y);
}

void Phase3_OperationRoomView::onKeyReleased(engine::KeyCode key) {
    if (isShareOpen || key != engine::KeyCode::Back) return;
    // Any action running on the background blocks the back key, so animating the background would
    // lock the key for as long as the animation lasts.
    if (background_->getNumberOfRunningActions() > 0) return;
    // Comes before the scene change so that another key release during the fade cannot replace the
    // scene twice.
    Touch_Disable();
    audio().stopAllEffects();
    engine::context().sceneManager().replaceScene(
        TransitionRoundFade::create(kHomeFade, Main_Screen::createScene()));
}

void Phase3_OperationRoomView::Tap_Sound() {
    playEffect("Tap Button.mp3");
}

void Phase3_OperationRoomView::Touch_Disable() {
    // Acts on the shared event dispatcher, and this class does not switch it on again.
    engine::context().events().setEnabled(false);
}
