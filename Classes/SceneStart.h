// Starting the game straight in one scene, for art and timing work and for bug reports: the scene by
// name, built as the story builds it, over the globals as the story leaves them on its way there, and
// the popup or panel the story would have opened over it. The desktop launcher's --scene and the scene
// tests start their scenes this one way; the care tasks done before a later one are done by touch
// (CareTouches.h), as a child does them.
// Depends on: the scenes, the settings panel, the game globals, the scene manager.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

enum class StartScene {
    Splash,
    Title,
    LanguagePopup,  // over the title
    SettingsPanel,  // over the title
    Telephone,
    Hospital,
    DeliveryRoom,
    BirthCare,
};

// "splash", "title", "language", "settings", "telephone", "hospital", "delivery-room", "birth-care".
std::optional<StartScene> StartSceneNamed(std::string_view name);
const char* StartSceneName(StartScene scene);
// Every name, comma-separated, for messages.
std::string StartSceneNames();

// Sets the globals as the story leaves them on its way to the scene (launch has run), and runs the
// scene: it takes over on the next frame.
void RunStartScene(StartScene scene);
// Once the scene has taken over: opens what the story opens over it (the language popup, the settings
// panel); nothing for the other scenes.
void OpenOverStartScene(StartScene scene);
