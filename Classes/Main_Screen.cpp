// Depends on: engine layers, sprites, skeletons, particles, actions, listeners, audio, scene manager,
// log; the game globals, the bridge and the Java shell access, analytics, skeleton helpers, the round
// fade, the language popup and the telephone scene.
#include "Main_Screen.h"

#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "JavaShell.h"
#include "LanguageSelection.h"
#include "Phase1_TelephoneView.h"
#include "SpineHelpers.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

// Runs the title screen as a chain of one-shot timers set in init(): music and siren, the
// promotion calls, the change from siren to footsteps, and at 6.2 s the end of the walk, which
// leads to Create_Title(). That step builds the title and buttons and sets buttonsActive_, without
// which hits() rejects every tap. From then on onTouchesBegan() passes taps to the tap methods,
// which switch the volumes, speak the title or start the timed move to the telephone scene.
// Positions are 1024 x 768 design points stretched to the window, and isMultiLanguagePopupOpen
// blocks the controls while the popup is up.
constexpr const char* kScreenName = "Marevelle : Main_Screen";
constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kMusicOn = "Main_sound_on.png";
constexpr const char* kMusicOff = "Main_sound-off.png";
constexpr const char* kEffectsOn = "Main_micon.png";
constexpr const char* kEffectsOff = "Main_micof.png";
// The title pictures are always those of English.
constexpr int kTitleLanguage = 13;
// Above everything else added to this layer; the next highest is the play sparkle at 10000.
constexpr int kPopupZ = 500000;

// Read from the scene manager on each call, so it needs no layer and follows the current window
// size.
float factorX() {
    return engine::context().sceneManager().getWinSize().width / 1024.0f;
}
float factorY() {
    return engine::context().sceneManager().getWinSize().height / 768.0f;
}
// A design point in the window.
engine::Vec2 at(float x, float y) {
    return {x * factorX(), y * factorY()};
}

engine::AudioEngine& audio() {
    return engine::context().audio();
}
unsigned playEffect(const char* file, bool loop = false) {
    return PlayEffect(file, loop);
}

// A sprite at a design point with the base scale times (sx, sy), added to the parent at z.
engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Vec2 point, float sx,
                          float sy, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(point);
    // Only the scale is multiplied by the window factors here; the point is used as given, so
    // callers convert it with at() first. With sx = 1 in a window 2048 wide, the x scale is 2.
    sprite->setScale(sx * factorX(), sy * factorY());
    parent->addChild(sprite, z);
    return sprite;
}

// The quick squash and stretch of a button: x by 1.3, then y by 1.3, then x by 1.1, then rest.
engine::Sequence* squashAndStretch(float restX, float restY) {
    return engine::Sequence::create({
        engine::ScaleTo::create(0.1f, 1.3f * restX, restY),
        engine::ScaleTo::create(0.1f, restX, 1.3f * restY),
        engine::ScaleTo::create(0.1f, 1.1f * restX, restY),
        engine::ScaleTo::create(0.1f, restX, restY),
        engine::Delay::create(3.0f),
    });
}

// Takes twice the given seconds, since the press and the release each last that long: 0.2 makes
// 0.4 s.
engine::Sequence* pressPop(float seconds, float pressed) {
    return engine::Sequence::create(
        {engine::ScaleTo::create(seconds, pressed), engine::ScaleTo::create(seconds, 1.0f)});
}

}  // namespace

Main_Screen* Main_Screen::create() {
    return engine::createObject<Main_Screen>();
}

engine::Scene* Main_Screen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When create() gives null, the scene is returned without a layer.
    if (Main_Screen* layer = create()) scene->addChild(layer);
    return scene;
}

bool Main_Screen::init() {
    if (!Layer::init()) return false;
    PreloadEffects({"ambulance entry.mp3", "Nurse_Walk_Back.mp3", "Marevelle.mp3", "dress up sparkle.mp3",
                    kButtonSound});
    Which_Level = 0;
    // Keeps every control deaf during the intro; Create_Title() sets it to 1.
    buttonsActive_ = 0;
    GoogleAnalytics::sendScreen(kScreenName);
    // By delay, the timers of this method fire as BgSnd at 0.5 s, PopUp at 0.8 s, startKeyBack at
    // 1.5 s, stopAmbSnd at 2.5 s and stopNurseAnim at 6.2 s. The sound steps rely on that order,
    // because each stops an effect whose id an earlier one stored.
    scheduleOnce(&Main_Screen::startKeyBack, kKeyBackDelay);
    scheduleOnce(&Main_Screen::PopUp, kPopUpDelay);

    background_ = addSprite(this, "hospital_view_Background.png", at(512, 384), 1, 1, 0);
    ambulance_ = addSprite(this, "hospital_view_ambulance new.png", at(-513, 340), scaleX, 1, 1);
    // The light and the wheels are children of the ambulance, so moving the ambulance carries them
    // along.
    light_ = addSprite(ambulance_, "hospital_view_read_light_1.png", at(690, 535), 1, 1, 1);
    frontWheel_ = addSprite(ambulance_, "hospital_view_tayer.png", at(801, 110), 1, 1, 0);
    rearWheel_ = addSprite(ambulance_, "hospital_view_tayer.png", at(186, 110), 1, 1, 0);
    // Must run before startIntro(), which starts an action on the character layer made here.
    set_charter();
    startIntro();

    scheduleOnce(&Main_Screen::BgSnd, kMusicDelay);
    scheduleOnce(&Main_Screen::stopAmbSnd, kAmbulanceSeconds);
    scheduleOnce(&Main_Screen::stopNurseAnim, kTitleDelay);
    listen();
    return true;
}

void Main_Screen::set_charter() {
    // The alpha of 0 makes the layer a see-through carrier: both figures slide in through one move
    // of their parent. It starts at x = 1124, beyond the right edge of the 1024-wide design.
    characterLayer_ = engine::ColorLayer::create({100, 100, 100, 0}, 1024, 768);
    characterLayer_->setPosition(at(1124, 0));
    addChild(characterLayer_, 0);

    nurse_ = engine::SkeletonNode::createWithFile("Side_charcter.json", "Side_charcter.atlas", 1.0f);
    nurse_->setPosition(at(115, 30));
    nurse_->setScale(0.9f * scaleX * factorX(), 0.9f * factorY());
    characterLayer_->addChild(nurse_, 5);
    nurse_->setToSetupPose();
    // Loops on track 1, the track stopNurseAnim() later gives the standing animation.
    nurse_->setAnimation(1, "Walk_Back", true);

    mother_ = engine::SkeletonNode::createWithFile("face_hispital.json", "face_hispital.atlas", 1.0f);
    mother_->setPosition(at(290, 220));
    mother_->setScale(0.9f * scaleX * factorX(), 0.9f * factorY());
    characterLayer_->addChild(mother_, 5);
    mother_->setToSetupPose();
    PrintAllAnimation(mother_);
    mother_->setAnimation(1, "Idle_EB", true);
}

void Main_Screen::startIntro() {
    engine::AnimationFrames* flashes = engine::AnimationFrames::createWithFiles(
        {"hospital_view_read_light_1.png", "hospital_view_read_light_2.png"}, 0.1f);
    light_->runAction(engine::RepeatForever::create(engine::FrameAnimation::create(flashes)));
    // Two full turns in the 2.5 s of the drive, so the wheels stop turning as the ambulance
    // arrives.
    frontWheel_->runAction(engine::RotateBy::create(kAmbulanceSeconds, 720));
    rearWheel_->runAction(engine::RotateBy::create(kAmbulanceSeconds, 720));
    // From x = -513 to 1224 in design points: it enters from beyond the left edge and ends beyond
    // the right one.
    ambulance_->runAction(engine::MoveTo::create(kAmbulanceSeconds, at(1224, 297)));
    // The figures wait for the ambulance, then slide for 3.5 s and stop at 2.5 + 3.5 = 6.0 s, 0.2
    // s before stopNurseAnim() ends the walk. Change kTitleDelay along with either duration.
    characterLayer_->runAction(engine::Sequence::create(
        {engine::Delay::create(kAmbulanceSeconds), engine::MoveTo::create(3.5f, at(-50, 0))}));
}

void Main_Screen::listen() {
    engine::EventDispatcher& events = engine::context().events();
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onKeyReleased(key); };
    events.addEventListenerWithSceneGraphPriority(keys, this);

    auto* touches = engine::TouchListener::create();
    // Lets touches go on to other listeners as well; onTouchesBegan() therefore checks the popup
    // flag itself.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchesBegan(touch); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchesMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchesEnded(touch); };
    events.addEventListenerWithSceneGraphPriority(touches, this);
}

void Main_Screen::startKeyBack(float /*dt*/) {
    demoClass::ZELKPromotion_ShowMoreButton();
}

// Fires before startKeyBack(), which asks for the same button again at 1.5 s.
void Main_Screen::PopUp(float /*dt*/) {
    demoClass::ZELKPromotion_ShowHomeScreenPopup(true);
    demoClass::ZELKPromotion_ShowMoreButton();
}

void Main_Screen::BgSnd(float /*dt*/) {
    audio().playBackgroundMusic("MAIN SCREEN.mp3", true);
    // The effect loops, so its id is kept for stopAmbSnd(), which ends it 2 s later.
    ambulanceSoundId_ = playEffect("ambulance entry.mp3", true);
}

void Main_Screen::stopAmbSnd(float /*dt*/) {
    // The footsteps start before the siren stops, so the two follow each other without a gap. They
    // loop until stopNurseAnim() stops them by this id.
    nurseWalkSoundId_ = playEffect("Nurse_Walk_Back.mp3", true);
    audio().stopEffect(ambulanceSoundId_);
}

void Main_Screen::stopNurseAnim(float /*dt*/) {
    audio().stopEffect(nurseWalkSoundId_);
    scheduleOnce(&Main_Screen::Create_Title, 0);
    frontWheel_->stopAllActions();
    rearWheel_->stopAllActions();
    nurse_->clearTrack(0);
    nurse_->setSlotsToSetupPose();
    // Replaces the walk on track 1, now that the character layer has come to rest.
    nurse_->setAnimation(1, "Walk_Idle_EB", true);
}

void Main_Screen::Create_Title(float /*dt*/) {
    // Set before the hit area below takes its picture name from LanguageID, so both title sprites
    // load Main_Title_13.png. The stored language id is left as it is.
    LanguageID = kTitleLanguage;
    // Speaks the name as the title starts to drop, since the drop also waits 1 s.
    scheduleOnce(&Main_Screen::titleSound, 1.0f);
    // Taps count from here on, even while the title and the play button are still waiting to fall.
    buttonsActive_ = 1;

    const std::string titlePicture = engine::formatString("Main_Title_%d.png", kTitleLanguage);
    // Starts 1000 design points above its resting place, outside the window, and drops to y = 464.
    title_ = addSprite(this, titlePicture, at(733, 1464), scaleX, 1, 1);
    title_->runAction(
        engine::Sequence::create({engine::Delay::create(1.0f),
                                  engine::EaseBackOut::create(engine::MoveTo::create(1.5f, at(733, 464)))}));
    // A flip about the horizontal axis every 6 s.
    title_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::Delay::create(5.0f),
        engine::ScaleTo::create(0.5f, scaleX * factorX(), -factorY()),
        engine::ScaleTo::create(0.5f, scaleX * factorX(), factorY()),
    })));

    titleHitArea_ = addSprite(this, engine::formatString("Main_Title_%d.png", LanguageID), at(733, 464),
                              0.5f * scaleX, 0.5f, 1);
    titleHitArea_->setVisible(false);

    playButton_ = engine::Sprite::create("Main_play.png");
    // The anchor at the bottom centre makes the button swing about its lower edge, and tapPlay()
    // measures the sparkle's height from there.
    playButton_->setAnchorPoint({0.5f, 0.0f});
    playButton_->setPosition(at(396, 1409));
    playButton_->setScale(scaleX * factorX(), factorY());
    addChild(playButton_, 2);
    playButton_->runAction(
        engine::Sequence::create({engine::Delay::create(1.0f),
                                  engine::EaseBackOut::create(engine::MoveTo::create(1.0f, at(396, 409)))}));
    playButton_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseIn::create(engine::RotateTo::create(0.5f, -5), 0.5f),
        engine::EaseOut::create(engine::RotateTo::create(0.5f, 5), 0.5f),
    })));

    musicButton_ = addSprite(this, kMusicOn, at(156, 714), scaleX, 1, 2);
    musicButton_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::Delay::create(2.0f), engine::RotateBy::create(1.0f, 360)})));

    effectsButton_ = addSprite(this, kEffectsOn, at(58, 720), scaleX, 1, 2);
    effectsButton_->runAction(engine::RepeatForever::create(squashAndStretch(scaleX * factorX(), factorY())));

    // Far outside the window: never seen, never tapped.
    languageButton_ = addSprite(this, "Main_multi.png", at(156, 71700), scaleX, 1, 2);

    // The buttons are made with their "on" pictures, so a switch that is already 0 needs its
    // picture and volume set here.
    if (music == 0) {
        musicButton_->setTexture(kMusicOff);
        audio().setBackgroundMusicVolume(0);
    }
    if (effects == 0) {
        effectsButton_->setTexture(kEffectsOff);
        audio().setEffectsVolume(0);
    }
}

void Main_Screen::titleSound(float /*dt*/) {
    playEffect("Marevelle.mp3");
}

// Ends the lock set by tapTitle(), so the next tap on the title speaks again.
void Main_Screen::startTitleSound(float /*dt*/) {
    titleVoiceLock_ = false;
}

void Main_Screen::Navigate(float /*dt*/) {
    // The telephone scene is built at this moment and wrapped in the fade, which becomes the scene
    // that replaces this one.
    engine::context().sceneManager().replaceScene(
        TransitionRoundFade::create(kFadeSeconds, Phase1_TelephoneView::createScene()));
}

bool Main_Screen::hits(engine::Node* node) const {
    // The bounding box is in the parent's space and touchPoint_ in this layer's, so this works
    // only for direct children of the layer. The null test covers nodes that are not built yet.
    return node && buttonsActive_ == 1 && node->getBoundingBox().containsPoint(touchPoint_);
}

bool Main_Screen::onTouchesBegan(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // Leaves before any control is tested, so a tap on the popup cannot also press a button lying
    // under it.
    if (isMultiLanguagePopupOpen) return true;
    // Every control is tested; a hit does not end the round.
    if (hits(playButton_)) tapPlay();
    if (hits(languageButton_)) Open_Language_Popup();
    if (hits(musicButton_)) tapMusic();
    if (hits(effectsButton_)) tapEffects();
    // The lock is tested here and not in tapTitle(), which speaks whenever it is called.
    if (hits(titleHitArea_) && !titleVoiceLock_) tapTitle();
    return true;
}

void Main_Screen::onTouchesMoved(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void Main_Screen::onTouchesEnded(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    engine::log("Vec2(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x, touchPoint_.y);
}

void Main_Screen::tapPlay() {
    demoClass::ZELKPromotion_HideMoreButton();
    // stopAmbSnd() has already stopped this effect by the time the buttons work.
    audio().stopEffect(ambulanceSoundId_);
    // Off until the fade into the story ends; the fade switches it back on.
    engine::context().events().setEnabled(false);
    playButton_->runAction(engine::RotateBy::create(0.5f, 360));
    playEffect("dress up sparkle.mp3");
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("play_particle.plist");
    // The 50 is added in window units, without the design factor.
    sparkle->setPosition(playButton_->getPositionX(), playButton_->getPositionY() + 50);
    sparkle->setScale(scaleX, 1);
    addChild(sparkle, 10000);
    // The 1 s wait leaves room for the half-second spin and the sparkle. With events off, a second
    // tap cannot schedule another move in that time.
    scheduleOnce(&Main_Screen::Navigate, kNavigateDelay);
}

void Main_Screen::Open_Language_Popup() {
    playEffect(kButtonSound);
    demoClass::ZELKPromotion_HideMoreButton();
    if (languageButton_) languageButton_->runAction(pressPop(0.2f, 0.7f));
    // Set before the popup exists; LanguageSelection::init() sets it again, which also covers a
    // popup opened as a scene of its own.
    isMultiLanguagePopupOpen = true;
    demoClass::ZELKPromotion_ShowHomeScreenPopup(false);
    // Kept so that onKeyReleased() can remove the popup; the layer's tree owns it once added.
    lang_main = LanguageSelection::create();
    if (lang_main) addChild(lang_main, kPopupZ);
}

void Main_Screen::tapMusic() {
    musicButton_->runAction(squashAndStretch(1, 1));
    // Any value other than 1 counts as off and is switched to 1, so the variable is always 0 or 1
    // after a tap.
    if (music == 1) {
        music = 0;
        musicButton_->setTexture(kMusicOff);
        playEffect(kButtonSound);
        audio().setBackgroundMusicVolume(0);
    } else {
        music = 1;
        musicButton_->setTexture(kMusicOn);
        playEffect(kButtonSound);
        audio().setBackgroundMusicVolume(1);
    }
}

void Main_Screen::tapEffects() {
    effectsButton_->runAction(pressPop(0.2f, 0.7f));
    if (effects == 1) {
        effects = 0;
        effectsButton_->setTexture(kEffectsOff);
        // The click is started before the volume is set, in both directions.
        playEffect(kButtonSound);
        audio().setEffectsVolume(0);
    } else {
        effects = 1;
        playEffect(kButtonSound);
        effectsButton_->setTexture(kEffectsOn);
        audio().setEffectsVolume(1);
    }
}

void Main_Screen::tapTitle() {
    title_->runAction(pressPop(0.5f, 0.7f));
    titleVoiceLock_ = true;
    // A tap at 10 s blocks the voice until 12.68 s. The scheduled first playing from
    // Create_Title() sets no lock.
    scheduleOnce(&Main_Screen::startTitleSound, kTitleVoiceLock);
    titleSound(0);
}

void Main_Screen::onKeyReleased(engine::KeyCode key) {
    // Runs before the key or the popup is looked at, so every released key silences the effects.
    audio().stopAllEffects();
    // Tested before the key code, so any key closes the popup, and none reaches the shell while it
    // is open.
    if (isMultiLanguagePopupOpen) {
        isMultiLanguagePopupOpen = false;
        demoClass::ZELKPromotion_ShowMoreButton();
        demoClass::ZELKPromotion_ShowHomeScreenPopup(true);
        // lang_main is used only while the flag is true; the popup's own close button clears the
        // flag before removing the layer.
        if (lang_main) lang_main->removeFromParent();
        lang_main = nullptr;
        return;
    }
    if (key == engine::KeyCode::Back) {
        engine::log("Open Web View......");
        // Traced before the lookup, so the call shows up in the trace even when no Java VM is set.
        TraceShellCall("getInstance", {}, shellclass::kMainActivity, "getInstance");
        // Only the call itself matters: the returned reference is dropped and released at the end
        // of the statement.
        JavaStaticMethod(shellclass::kMainActivity, "getInstance", "()Lorg/marevelle/shell/MainActivity;")
            .callObject();
        engine::log("Back Key Click");
    }
}
