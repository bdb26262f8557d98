// Depends on: the scenes, the settings panel, the game globals, the engine's scene manager.
#include "SceneStart.h"

#include <array>

#include "Brith_care.h"
#include "GameGlobals.h"
#include "Main_Screen.h"
#include "Phase1_TelephoneView.h"
#include "Phase3_OperationRoomView.h"
#include "SettingPanel.h"
#include "SplashScreen.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/scene/Layer.h"
#include "ivra_hospital_outer.h"

namespace {

struct Named {
    StartScene scene;
    const char* name;
};

constexpr std::array<Named, 8> kScenes = {{
    {StartScene::Splash, "splash"},
    {StartScene::Title, "title"},
    {StartScene::LanguagePopup, "language"},
    {StartScene::SettingsPanel, "settings"},
    {StartScene::Telephone, "telephone"},
    {StartScene::Hospital, "hospital"},
    {StartScene::DeliveryRoom, "delivery-room"},
    {StartScene::BirthCare, "birth-care"},
}};

engine::Scene* createScene(StartScene scene) {
    switch (scene) {
        case StartScene::Splash:
            return SplashScreen::createScene();
        case StartScene::Title:
        case StartScene::LanguagePopup:
        case StartScene::SettingsPanel:
            return Main_Screen::createScene();
        case StartScene::Telephone:
            return Phase1_TelephoneView::createScene();
        case StartScene::Hospital:
            return ivra_hospital_outer::createScene();
        case StartScene::DeliveryRoom:
            return Phase3_OperationRoomView::createScene();
        case StartScene::BirthCare:
            return Brith_care::createScene();
    }
    return nullptr;
}

Main_Screen* runningTitle() {
    engine::Scene* running = engine::context().sceneManager().getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren()) {
        if (auto* title = dynamic_cast<Main_Screen*>(child)) return title;
    }
    return nullptr;
}

}  // namespace

std::optional<StartScene> StartSceneNamed(std::string_view name) {
    for (const Named& named : kScenes) {
        if (name == named.name) return named.scene;
    }
    return std::nullopt;
}

const char* StartSceneName(StartScene scene) {
    for (const Named& named : kScenes) {
        if (named.scene == scene) return named.name;
    }
    return "";
}

std::string StartSceneNames() {
    std::string names;
    for (const Named& named : kScenes) names += (names.empty() ? "" : ", ") + std::string(named.name);
    return names;
}

void RunStartScene(StartScene scene) {
    // Nothing open, shared or pointed at yet: every scene sets its own pointers as it builds.
    isMultiLanguagePopupOpen = false;
    isShareOpen = false;
    lang_main = nullptr;
    Sttng_P1 = setting_hospital_view = Sttng_P3 = setting_brith_care = nullptr;
    birth_care_parti = nullptr;
    // The title has set the level on the way to every story scene.
    if (scene >= StartScene::Telephone) Which_Level = 0;
    engine::context().sceneManager().runWithScene(createScene(scene));
}

void OpenOverStartScene(StartScene scene) {
    Main_Screen* title = runningTitle();
    if (!title) return;
    if (scene == StartScene::LanguagePopup) title->Open_Language_Popup();
    if (scene == StartScene::SettingsPanel) {
        if (SettingPanel* panel = SettingPanel::create()) title->addChild(panel, 101);
    }
}
