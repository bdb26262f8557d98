// Depends on: engine layers, menus, sprites, listeners, audio, store, scene manager; the game
// globals; the bridge; the main screen.
#include "LanguageSelection.h"

#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "Main_Screen.h"
#include "demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/log/Log.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Builds the language popup and carries out its taps. init() lays out the background, the close
// button and one menu per language from a table of 1024 x 768 design points, and makeItem() routes
// each item to Button_TouchMethod() with its tag. A language tag is turned into an id, stored,
// passed to the bridge and followed by a timed change to a new main screen; the close tag removes
// only the popup. The flag isMultiLanguagePopupOpen is shared with Main_Screen, which ignores taps
// on its controls while it is true.
struct LanguageButton {
    float x;
    float y;
    int languageId;
};

// By tag: three rows of four, four and three buttons.
constexpr LanguageButton kLanguageButtonTable[LanguageSelection::kLanguageButtons] = {
    {269, 594, 54}, {440, 594, 19}, {605, 594, 10}, {765, 594, 15}, {269, 393, 41}, {440, 393, 29},
    {605, 393, 26}, {765, 393, 34}, {269, 201, 2},  {440, 201, 21}, {605, 201, 13},
};

// Main_Screen::init() preloads the effect under this same file name, so change both together.
constexpr const char* kButtonSound = "Other button.mp3";

void playButtonSound() {
    PlayEffect(kButtonSound);
}

}  // namespace

// Indexes the table with no range check, so the tag must be 0..10; Button_TouchMethod() filters
// the others out first. Tag 2 gives id 10.
int LanguageSelection::LanguageIdForTag(int tag) {
    return kLanguageButtonTable[tag].languageId;
}

engine::Vec2 LanguageSelection::ButtonPositionForTag(int tag) {
    return {kLanguageButtonTable[tag].x, kLanguageButtonTable[tag].y};
}

LanguageSelection* LanguageSelection::create() {
    return engine::createObject<LanguageSelection>();
}

engine::Scene* LanguageSelection::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LanguageSelection* layer = create()) scene->addChild(layer);
    return scene;
}

// The handler keeps this layer's pointer and a copy of the tag, so the item must not be used after
// the layer is gone.
engine::MenuItemImage* LanguageSelection::makeItem(const char* picture, int tag) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        picture, picture, [this, tag](engine::Ref*) { Button_TouchMethod(tag); });
    item->setTag(tag);
    return item;
}

bool LanguageSelection::init() {
    if (!Layer::init()) return false;
    demoClass::ZELKPromotion_ShowHomeScreenPopup(false);
    isMultiLanguagePopupOpen = true;
    demoClass::ZELKPromotion_HideMoreButton();

    winSize_ = engine::context().sceneManager().getWinSize();
    engine::log("winSize.height====%f", winSize_.height);
    // Each axis has its own factor: in a 2048 x 1536 window both are 2, and button 0 at (269, 594)
    // lands at (538, 1188).
    factorX_ = winSize_.width / 1024.0f;
    factorY_ = winSize_.height / 768.0f;

    // The background takes the touches that fall on the box between the buttons.
    backgroundItem_ = makeItem("Complete_PopupBg.png", kBackgroundTag);
    backgroundItem_->setScale(isIphone5 ? 1.3f : 1.2f, 1.0f);
    backgroundItem_->setEnabled(true);
    backgroundMenu_ = engine::Menu::create({backgroundItem_});
    backgroundMenu_->setPosition(512 * factorX_, 384 * factorY_);
    addChild(backgroundMenu_, 0);

    engine::Sprite* box = engine::Sprite::create("PopUp_Box.png");
    const engine::Size backgroundSize = backgroundItem_->getContentSize();
    box->setPosition(backgroundSize.width / 2, backgroundSize.height / 2);
    box->setRotation(90);
    // Turned by 90 degrees, the box has its own y axis across the screen, so this narrows it to
    // offset the wider background: 1.3 x 0.85 = 1.105.
    if (isIphone5) box->setScaleY(0.85f);
    backgroundItem_->addChild(box);

    closeItem_ = makeItem("PopUp_Close.png", kCloseTag);
    closeItem_->setScale(1.0f, 1.2f);
    closeMenu_ = engine::Menu::create({closeItem_});
    closeMenu_->setPosition(880 * factorX_, 691 * factorY_);
    addChild(closeMenu_, 10);

    for (int tag = 0; tag < kLanguageButtons; ++tag) {
        const std::string picture = engine::formatString("Language_%d.png", tag);
        languageItems_[tag] = makeItem(picture.c_str(), tag);
        languageItems_[tag]->setScale(0.6f, 0.72f);
        languageMenus_[tag] = engine::Menu::create({languageItems_[tag]});
        addChild(languageMenus_[tag], 0);
        const engine::Vec2 position = ButtonPositionForTag(tag);
        // The menu is placed, not the item, which is why every button has a menu of its own.
        languageMenus_[tag]->setPosition(position.x * factorX_, position.y * factorY_);
    }

    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { onKeyReleased(); };
    engine::context().events().addEventListenerWithSceneGraphPriority(keys, this);

    // Touches are only recorded and logged here; the choice is made by the menu items.
    auto* touches = engine::TouchListener::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        touchPoint_ = touch->getLocation();
        return true;
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        touchPoint_ = touch->getLocation();
    };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        touchPoint_ = touch->getLocation();
        engine::log("POSX*%0.2f,POSY*%0.2f", touchPoint_.x, touchPoint_.y);
    };
    engine::context().events().addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

void LanguageSelection::Button_TouchMethod(int tag) {
    // Tested before the range check below, which would drop tag 1001 as well.
    if (tag == kCloseTag) {
        demoClass::ZELKPromotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        playButtonSound();
        demoClass::ZELKPromotion_ShowHomeScreenPopup(true);
        // Comes last because it may release this layer; no member is touched afterwards.
        removeFromParent();
        return;
    }
    if (tag < 0 || tag >= kLanguageButtons) return;  // the background

    isMultiLanguagePopupOpen = false;
    playButtonSound();
    LanguageID = LanguageIdForTag(tag);
    engine::KeyValueStore& store = engine::context().store();
    store.setBoolForKey(storekey::kIsLocalAppLanguage, true);
    store.flush();
    store.setIntegerForKey(storekey::kMyMultiLanguageID, LanguageID);
    store.flush();
    demoClass::My_LanguageCodeIs(LanguageID);
    // The scene changes from a timer, not inside the callback of an item that belongs to the scene
    // being replaced.
    scheduleOnce(&LanguageSelection::navigate, kNavigateDelay);
}

// The popup needs no removal of its own when it sits on the main screen: it leaves with the old
// scene.
void LanguageSelection::navigate(float /*dt*/) {
    isMultiLanguagePopupOpen = false;
    engine::context().sceneManager().replaceScene(Main_Screen::createScene());
}
