// The language popup of the main screen: a framed box with eleven language buttons and a close
// button. Picking a language stores the choice, hands it to the shell and rebuilds the main screen
// 0.1 s later; closing only takes the popup away. While it is open the main screen ignores touches
// (isMultiLanguagePopupOpen), and the main screen's back key closes it.
// Depends on: engine layers, menus, sprites, listeners, audio, store; the bridge; the main screen.
#pragma once

#include <array>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

class LanguageSelection : public engine::Layer {
public:
    static constexpr int kLanguageButtons = 11;
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;
    static constexpr float kNavigateDelay = 0.1f;

    static LanguageSelection* create();
    // A scene holding only the popup (the game opens the popup over the main screen instead).
    static engine::Scene* createScene();
    bool init() override;

    // One handler for every item: a language tag 0..10, close (1001) or the background (1000).
    void Button_TouchMethod(int tag);
    // Timer callback: the main screen again, at once.
    void navigate(float dt);

    // The language id a button picks, and where the button sits (design points); tags 0..10.
    static int LanguageIdForTag(int tag);
    static engine::Vec2 ButtonPositionForTag(int tag);

    engine::MenuItemImage* languageItem(int tag) const { return languageItems_.at(tag); }
    engine::MenuItemImage* closeItem() const { return closeItem_; }
    engine::MenuItemImage* backgroundItem() const { return backgroundItem_; }

private:
    engine::MenuItemImage* makeItem(const char* picture, int tag);
    void onKeyReleased() {}

    engine::Size winSize_;
    float factorX_ = 1;
    float factorY_ = 1;
    engine::MenuItemImage* backgroundItem_ = nullptr;  // the nodes belong to the popup's tree
    engine::Menu* backgroundMenu_ = nullptr;
    engine::MenuItemImage* closeItem_ = nullptr;
    engine::Menu* closeMenu_ = nullptr;
    std::array<engine::MenuItemImage*, kLanguageButtons> languageItems_{};
    std::array<engine::Menu*, kLanguageButtons> languageMenus_{};
    engine::Vec2 touchPoint_;
};
