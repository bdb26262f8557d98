// The settings panel every story scene carries: one menu of five items in the top-left corner. The
// toggle would slide out home, music, effects and share, but the panel leaves only the home item
// visible and touchable, so in play it is a home button: tapped, it locks the menu and 0.3 s later
// clears the host scene's timers, actions, sounds and textures and fades round to the main screen.
// The share item captures the host scene into "Image_Save.png" and opens the shell's share sheet.
// The host scene's global pointer (Sttng_P1, setting_hospital_view, ...) is cleared when the panel
// leaves the stage.
// Depends on: engine layers, menus, sprites, actions, listeners, audio, texture cache, render target,
// store; the game globals, the bridge, the round fade and the main screen.
#pragma once

#include <array>

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace engine

class SettingPanel : public engine::Layer {
public:
    static constexpr int kItemCount = 5;
    // Item tags: 8989 minus the index.
    static constexpr int kToggleTag = 8989;
    static constexpr int kHomeTag = 8988;
    static constexpr int kMusicTag = 8987;
    static constexpr int kEffectsTag = 8986;
    static constexpr int kShareTag = 8985;
    // Where every item sits before the host moves the panel (design points; x less I5_Width).
    static constexpr double kItemX = 60.720078;
    static constexpr float kItemY = 700.334412f;
    static constexpr float kPanelScaleX = 0.82f;
    static constexpr float kNavigateDelay = 0.3f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kShareOpenSeconds = 4.0f;
    static constexpr float kShareLockSeconds = 2.0f;
    static constexpr int kNavigationNone = 0;
    static constexpr int kNavigationHome = 1;

    static SettingPanel* create();
    // A scene holding only a panel (the game puts the panel over its story scenes instead).
    static engine::Scene* createScene();
    bool init() override;
    void onExit() override;

    void ShowSettingPanel();
    void HideSettingPanel();
    // Makes the home item pulse until the scene ends.
    void OpenSettingPanel();
    // The one handler of all five items; the sender is the tapped item.
    void ButtonAction(engine::Ref* sender);
    void EnabledPanel();
    void EnableShareButton();
    void setIsShare();
    void Navigation();
    void TapSound();

    bool onTouchesBegan(engine::Touch* touch);
    void onTouchesMoved(engine::Touch* touch);
    void onTouchesEnded(engine::Touch* touch);

    // The nodes, for the host scenes and tests.
    engine::Menu* menu() const { return menu_; }
    engine::MenuItemImage* item(int index) const { return items_.at(index); }
    bool isOpen() const { return open_; }
    int navigationTarget() const { return navigationTarget_; }

protected:
    ~SettingPanel() override;

private:
    void toggleRow(engine::MenuItemImage* toggle);
    void goHome(engine::MenuItemImage* home);
    void switchMusic(engine::MenuItemImage* item);
    void switchEffects(engine::MenuItemImage* item);
    void shareScreenshot(engine::MenuItemImage* item);
    bool saveScreenshot();
    void forgetInGlobals();

    engine::Vec2 touchPoint_;
    bool open_ = false;
    int navigationTarget_ = kNavigationNone;
    std::array<engine::MenuItemImage*, kItemCount> items_{};  // children of the menu
    engine::Menu* menu_ = nullptr;                            // child of the panel
};
