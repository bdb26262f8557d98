// Depends on: engine layers, menus, sprites, actions, listeners, audio, texture cache, render target,
// store, scene manager, log; the game globals, the bridge, the round fade and the main screen.
#include "SettingPanel.h"

#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "Main_Screen.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/log/Log.h"
#include "engine/render/Menu.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr const char* kItemPictureFormat = "Setting_%d.png";
constexpr const char* kMusicOn = "Setting_3.png";
constexpr const char* kMusicOff = "Setting_33.png";
constexpr const char* kEffectsOn = "Setting_4.png";
constexpr const char* kEffectsOff = "Setting_44.png";
constexpr const char* kTapSound = "Other button.mp3";
constexpr int kHomeIndex = 1;
constexpr int kMusicIndex = 2;
constexpr int kEffectsIndex = 3;

engine::AudioEngine& audio() {
    return engine::context().audio();
}

// The press of an item: down to 0.8 and back to 1.
engine::Sequence* pressPulse(float down, float up) {
    return engine::Sequence::create({engine::ScaleTo::create(down, 0.8f), engine::ScaleTo::create(up, 1.0f)});
}

// The same picture as the normal and the selected image of the item.
void showPicture(engine::MenuItemImage* item, const char* picture) {
    item->setNormalImage(engine::Sprite::create(picture));
    item->setSelectedImage(engine::Sprite::create(picture));
}

}  // namespace

SettingPanel* SettingPanel::create() {
    return engine::createObject<SettingPanel>();
}

engine::Scene* SettingPanel::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SettingPanel* panel = create()) scene->addChild(panel);
    return scene;
}

SettingPanel::~SettingPanel() {
    forgetInGlobals();
}

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    PreloadEffects({kTapSound});
    if (isIphone5) setPositionX(-44);
    setScaleX(kPanelScaleX);

    menu_ = engine::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_);

    const float itemX = static_cast<float>(kItemX - I5_Width);
    for (int index = kItemCount - 1; index >= 0; --index) {
        const std::string picture = getFormatedString(kItemPictureFormat, index + 1);
        engine::MenuItemImage* item = engine::MenuItemImage::create(
            picture, picture, [this](engine::Ref* sender) { ButtonAction(sender); });
        item->setScale(LayoutFactorX(), LayoutFactorY());
        item->setPosition(itemX, kItemY);
        item->setTag(kToggleTag - index);
        menu_->addChild(item);
        if (index != 0) item->setEnabled(false);
        items_[index] = item;
    }
    for (int index = kItemCount - 1; index >= 0; --index) items_[index]->setScale(0);
    items_[kHomeIndex]->setScale(1);
    items_[kHomeIndex]->setEnabled(true);

    if (music == 0) {
        audio().setBackgroundMusicVolume(0);
        showPicture(items_[kMusicIndex], kMusicOff);
    }
    if (effects == 0) {
        audio().setEffectsVolume(0);
        showPicture(items_[kEffectsIndex], kEffectsOff);
    }

    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchesBegan(touch); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchesMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchesEnded(touch); };
    engine::context().events().addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

void SettingPanel::onExit() {
    Layer::onExit();
    forgetInGlobals();
}

void SettingPanel::forgetInGlobals() {
    for (SettingPanel** global : {&Sttng_P1, &setting_hospital_view, &Sttng_P3, &setting_brith_care}) {
        if (*global == this) *global = nullptr;
    }
}

void SettingPanel::ShowSettingPanel() {
    menu_->setVisible(true);
}

void SettingPanel::HideSettingPanel() {
    menu_->setVisible(false);
}

void SettingPanel::OpenSettingPanel() {
    open_ = true;
    engine::MenuItemImage* home = items_[kHomeIndex];
    home->setEnabled(true);
    home->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 0.9f), engine::ScaleTo::create(0.3f, 1.0f)})));
}

void SettingPanel::ButtonAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItemImage*>(sender);
    if (!item) return;
    switch (item->getTag()) {
        case kToggleTag:
            toggleRow(item);
            break;
        case kHomeTag:
            goHome(item);
            break;
        case kMusicTag:
            switchMusic(item);
            break;
        case kEffectsTag:
            switchEffects(item);
            break;
        case kShareTag:
            shareScreenshot(item);
            break;
        default:
            break;
    }
}

void SettingPanel::toggleRow(engine::MenuItemImage* toggle) {
    toggle->runAction(pressPulse(0.2f, 0.2f));
    TapSound();
    const float toggleX = items_[0]->getPositionX();
    if (open_) {
        open_ = false;
        for (int index = 1; index < kItemCount; ++index) {
            engine::MenuItemImage* item = items_[index];
            item->stopAllActions();
            item->setEnabled(false);
            item->runAction(engine::EaseBackIn::create(
                engine::MoveTo::create(0.5f, engine::Vec2(toggleX, item->getPositionY()))));
        }
    } else {
        open_ = true;
        float x = toggleX;
        for (int index = 1; index < kItemCount; ++index) {
            engine::MenuItemImage* item = items_[index];
            item->setEnabled(false);
            item->stopAllActions();
            x += items_[0]->getContentSize().width;
            item->runAction(engine::Sequence::create({
                engine::EaseBackOut::create(
                    engine::MoveTo::create(0.5f, engine::Vec2(x, item->getPositionY()))),
                engine::Call::create(this, &SettingPanel::EnabledPanel),
            }));
        }
    }
    items_[kHomeIndex]->setEnabled(true);
}

void SettingPanel::goHome(engine::MenuItemImage* home) {
    home->runAction(pressPulse(0.2f, 0.1f));
    menu_->setEnabled(false);
    navigationTarget_ = kNavigationHome;
    TapSound();
    scheduleOnce(&SettingPanel::Navigation, kNavigateDelay);
}

void SettingPanel::switchMusic(engine::MenuItemImage* item) {
    item->runAction(pressPulse(0.2f, 0.1f));
    TapSound();
    const bool turnOff = music == 1;
    music = turnOff ? 0 : 1;
    audio().setBackgroundMusicVolume(turnOff ? 0.0f : 1.0f);
    showPicture(items_[kMusicIndex], turnOff ? kMusicOff : kMusicOn);
}

void SettingPanel::switchEffects(engine::MenuItemImage* item) {
    item->runAction(pressPulse(0.2f, 0.1f));
    TapSound();
    const bool turnOff = effects == 1;
    effects = turnOff ? 0 : 1;
    audio().setEffectsVolume(turnOff ? 0.0f : 1.0f);
    showPicture(items_[kEffectsIndex], turnOff ? kEffectsOff : kEffectsOn);
}

void SettingPanel::shareScreenshot(engine::MenuItemImage* item) {
    item->runAction(pressPulse(0.2f, 0.1f));
    TapSound();
    isShareOpen = true;
    scheduleOnce(&SettingPanel::setIsShare, kShareOpenSeconds);
    // A share of a file that was never written would report a failure as a success.
    if (saveScreenshot()) {
        demoClass::Open_Share_Sheet();
    } else {
        engine::logError("share: the screenshot \"%s\" could not be saved; the share sheet stays closed",
                         kShareImageFileName);
    }
    menu_->setEnabled(false);
    scheduleOnce(&SettingPanel::EnableShareButton, kShareLockSeconds);
}

// The host scene as the player sees it without the panel and without the banner's squeeze.
bool SettingPanel::saveScreenshot() {
    engine::SceneManager& scenes = engine::context().sceneManager();
    const engine::Size window = scenes.getWinSize();
    engine::RefPtr<engine::RenderTarget> target(
        engine::RenderTarget::create(static_cast<int>(window.width), static_cast<int>(window.height)));
    if (!target) return false;
    target->setPosition(window.width / 2, window.height / 2);

    engine::Scene* running = scenes.getRunningScene();
    menu_->setVisible(false);
    setVisible(false);
    if (running) running->setScaleY(1);
    target->begin();
    if (getParent()) target->drawNode(getParent());
    const bool rendered = target->end();
    menu_->setVisible(true);
    setVisible(true);
    const bool saved = rendered && target->saveToFile(kShareImageFileName, false);
    if (running) running->setScaleY(engine::context().store().getFloatForKey(storekey::kScaleRatio));
    return saved;
}

void SettingPanel::EnabledPanel() {
    for (int index = 1; index < kItemCount; ++index) items_[index]->setEnabled(true);
}

void SettingPanel::EnableShareButton() {
    menu_->setEnabled(true);
}

void SettingPanel::setIsShare() {
    isShareOpen = false;
}

void SettingPanel::Navigation() {
    if (navigationTarget_ != kNavigationHome) return;
    if (engine::Node* host = getParent()) {
        host->unscheduleAllCallbacks();
        host->stopAllActions();
    }
    stopAllActions();
    audio().stopAllEffects();
    engine::TextureCache& textures = engine::context().textures();
    textures.removeUnusedTextures();
    textures.removeAllTextures();
    engine::context().sceneManager().replaceScene(
        TransitionRoundFade::create(kFadeSeconds, Main_Screen::createScene()));
}

void SettingPanel::TapSound() {
    PlayEffect(kTapSound);
}

bool SettingPanel::onTouchesBegan(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void SettingPanel::onTouchesMoved(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void SettingPanel::onTouchesEnded(engine::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    engine::log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint_.x, touchPoint_.y);
}
