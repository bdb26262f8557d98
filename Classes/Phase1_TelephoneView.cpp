// Depends on: engine layers, sprites, skeletons, actions, listeners, audio, scene manager, log; the
// game globals, the bridge, analytics, skeleton helpers, sound action, hint overlay, settings panel,
// the round fade, the main screen and the hospital arrival.
#include "Phase1_TelephoneView.h"

#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "HintAnimation.h"
#include "Main_Screen.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "SpineHelpers.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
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
#include "ivra_hospital_outer.h"

namespace {

// Plays the opening telephone scene as a chain of one-shot timers and a single tap. init builds
// the nodes and schedules the ad, the voice, the back key and the pain. PainAnim opens the thought
// bubble, whose scale tells onTouchesBegan that the telephone may be used. The tap then leads
// through TelephoneAnim to navigate, each step scheduling the next. The back key is a second way
// out, to the main screen.
constexpr const char* kScreenName = "Marevelle : Telephone view";
constexpr const char* kIdle = "Idle_EB";
constexpr const char* kPain = "pain";
constexpr const char* kPhone = "Phone";

engine::AudioEngine& audio() {
    return engine::context().audio();
}

// A sprite at a design point with window scale, added to the parent at z.
engine::Sprite* addPicture(engine::Node* parent, const char* file, engine::Vec2 point, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(point);
    sprite->setScale(LayoutFactorX(), LayoutFactorY());
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

Phase1_TelephoneView* Phase1_TelephoneView::create() {
    return engine::createObject<Phase1_TelephoneView>();
}

engine::Scene* Phase1_TelephoneView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // Without a layer the caller still gets a scene, though an empty one.
    if (Phase1_TelephoneView* layer = create()) scene->addChild(layer);
    return scene;
}

bool Phase1_TelephoneView::init() {
    if (!Layer::init()) return false;
    // The hospital starts its ambulance while it is built, during this scene: asked for here.
    PreloadEffects({"SHE IS FEELING RESTLESS LET'S HELP HER.mp3", "Female_Pain.mp3", "thinking pop up.mp3",
                    "Female_Phone.mp3", "Tap Button.mp3", "ambulance entry.mp3"});
    GoogleAnalytics::sendScreen(kScreenName);
    demoClass::ZELKPromotion_ShowHomeScreenPopup(false);
    demoClass::ZELKPromotion_HideMoreButton();

    // The panel is optional, and the global Sttng_P1 is set only when there is one.
    if (SettingPanel* panel = SettingPanel::create()) {
        Sttng_P1 = panel;
        addChild(panel, 101);
        panel->setPositionX(panel->getPositionX() - kPanelShift);
    }
    scheduleOnce(&Phase1_TelephoneView::showAds, kAdsDelay);

    const engine::Size window = engine::context().sceneManager().getWinSize();
    background_ = addPicture(this, "Phase1_Bg_ipad.png", {window.width / 2, window.height / 2}, 0);
    table_ = addPicture(this, "Phase1_TeleTable.png",
                        isIphone5 ? DesignPoint(115, 243) : DesignPoint(155, 243), 0);
    scheduleOnce(&Phase1_TelephoneView::Start_Vocal, kVocalDelay);

    mother_ = engine::SkeletonNode::createWithFile("BG_Anaa.json", "BG_Anaa.atlas", 1.0f);
    mother_->setScale(LayoutFactorX(), LayoutFactorY());
    mother_->setToSetupPose();
    addChild(mother_, 5);
    // The idle, pain and phone clips all use track 1, so starting one replaces the clip before it
    // instead of blending with it.
    mother_->setAnimation(1, kIdle, true);
    mother_->setPosition(isIphone5 ? DesignPoint(490, -70) : DesignPoint(510, -70));

    telephone_ = addPicture(this, "Phase1_FullTelephone.png", DesignPoint(182, 299), 0);
    // The sprite stays hidden and serves as the tap area: its bounding box is tested whether it is
    // visible or not.
    telephone_->setVisible(false);

    bubble_ = engine::Sprite::create("Phase1_PopUp.png");
    bubble_->setPosition(DesignPoint(662, 640));
    // Scale 0 is also a state: onTouchesBegan ignores the telephone until PainAnim starts to grow
    // the bubble.
    bubble_->setScale(0, 0);
    addChild(bubble_, 5);
    // Placed with the layout factors although it sits inside the bubble.
    bubblePicture_ = engine::Sprite::create("hospital_view_ambulance new.png");
    bubblePicture_->setPosition(DesignPoint(125, 150));
    bubblePicture_->setScale(0.13f);
    bubble_->addChild(bubblePicture_, 0);

    hint_ = HintAnimation::create();
    addChild(hint_, 20);
    hint_->RoundHint(DesignPoint(160, 283), kHintDelay);
    // PainAnim shows the ring again once the pain clip has played through.
    hint_->setVisible(false);

    scheduleOnce(&Phase1_TelephoneView::PainAnim, kPainDelay);
    setScaleX(kLayerScaleX);
    // Replaces the width scale set by addPicture to make up for the narrowed layer: 0.9 * 1.15 =
    // 1.035, so the background ends slightly wider than its plain layout width.
    background_->setScaleX(LayoutFactorX() * kBackgroundScaleX);
    scheduleOnce(&Phase1_TelephoneView::EnabledKeyBack, kKeyBackDelay);
    listenToTouches();
    return true;
}

void Phase1_TelephoneView::listenToTouches() {
    auto* touches = engine::TouchListener::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchesBegan(touch); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchesMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchesEnded(touch); };
    engine::context().events().addEventListenerWithSceneGraphPriority(touches, this);
}

void Phase1_TelephoneView::showAds() {
    demoClass::ShowFullScreenAd();
}

void Phase1_TelephoneView::Start_Vocal() {
    PlayEffect("SHE IS FEELING RESTLESS LET'S HELP HER.mp3");
}

void Phase1_TelephoneView::EnabledKeyBack() {
    // The listener is created by the timer, so a back key released before that has no effect here.
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onKeyReleased(key); };
    engine::context().events().addEventListenerWithSceneGraphPriority(keys, this);
}

void Phase1_TelephoneView::PainAnim() {
    // The moan loops, so its id is kept for TelephoneAnim to stop it.
    painSoundId_ = PlayEffect("Female_Pain.mp3", true);
    mother_->setAnimation(1, kPain, true);
    // The clip loops, but its length sets when the bubble and the ring appear. A clip of 2 s would
    // start the bubble 5.5 s into the scene and have it full size at 5.7 s.
    const float painSeconds = GetAnimationDuration(mother_, kPain);
    bubble_->runAction(engine::Sequence::create({
        engine::Delay::create(painSeconds),
        engine::ScaleTo::create(kBubbleGrowSeconds, LayoutFactorX(), LayoutFactorY()),
        SoundAction::create("thinking pop up.mp3", kPopSoundSeconds, 0),
    }));
    hint_->runAction(engine::Sequence::create({engine::Delay::create(painSeconds), engine::Show::create()}));
}

bool Phase1_TelephoneView::onTouchesBegan(engine::Touch* touch) {
    // Converted to layer space because the layer is scaled in width and the telephone's box is
    // measured in its parent, this layer.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // The bubble's first growth opens the telephone; its collapse to scale 0 closes it again (a box
    // of size 0 still holds its own centre point, hence the scale test).
    if (telephone_->getScaleX() > 0 && telephone_->getBoundingBox().containsPoint(touchPoint_) &&
        bubble_->getScaleX() > 0) {
        Tap_Sound();
        // Scale 0 makes the first test above fail from now on, so a second tap cannot schedule
        // another call.
        telephone_->setScale(0);
        hint_->setVisible(false);
        scheduleOnce(&Phase1_TelephoneView::TelephoneAnim, kCallDelay);
    }
    // Claims the touch even when it misses the telephone, so that the move and end callbacks
    // follow.
    return true;
}

void Phase1_TelephoneView::onTouchesMoved(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void Phase1_TelephoneView::onTouchesEnded(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    engine::log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint_.x, touchPoint_.y);
}

void Phase1_TelephoneView::TelephoneAnim() {
    audio().stopEffect(painSoundId_);
    PlayEffect("Female_Phone.mp3");
    mother_->setAnimation(1, kPhone, false);
    // Queued behind the call clip, so the mother returns to idle instead of freezing on its last
    // frame.
    mother_->addAnimation(1, kIdle, true, 0);
    // The timer runs for the length of the call clip, so a longer clip delays the change of scene
    // by itself.
    scheduleOnce(&Phase1_TelephoneView::navigate, GetAnimationDuration(mother_, kPhone));
}

void Phase1_TelephoneView::navigate() {
    // The hospital scene is built here, before the fade starts, so whatever its construction sets
    // off happens while this scene is still showing.
    engine::context().sceneManager().replaceScene(
        engine::TransitionFade::create(kFadeSeconds, ivra_hospital_outer::createScene()));
}

void Phase1_TelephoneView::onKeyReleased(engine::KeyCode key) {
    if (isShareOpen || key != engine::KeyCode::Back) return;
    // Input goes off first, so a second key release during the fade cannot start another
    // transition.
    Touch_Disable();
    audio().stopAllEffects();
    engine::context().sceneManager().replaceScene(
        TransitionRoundFade::create(kFadeSeconds, Main_Screen::createScene()));
}

void Phase1_TelephoneView::Tap_Sound() {
    PlayEffect("Tap Button.mp3");
}

void Phase1_TelephoneView::Touch_Disable() {
    // Nothing in this class switches input on again; the scene that follows depends on that being
    // done elsewhere.
    engine::context().events().setEnabled(false);
}
