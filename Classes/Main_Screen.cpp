// Placeholder title screen. Depends on: engine sprites and scene manager.
#include "Main_Screen.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Sprite.h"

Main_Screen* Main_Screen::create() {
    return engine::createObject<Main_Screen>();
}

engine::Scene* Main_Screen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Main_Screen* layer = create()) scene->addChild(layer);
    return scene;
}

bool Main_Screen::init() {
    if (!Layer::init()) return false;
    if (engine::Sprite* background = engine::Sprite::create("hospital_view_Background.png")) {
        background->setPosition(512, 384);
        addChild(background, 0);
    }
    return true;
}
