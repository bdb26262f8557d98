// Depends on: engine layers, sprites and scene manager.
#include "Brith_care.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Sprite.h"

Brith_care* Brith_care::create() {
    return engine::createObject<Brith_care>();
}

engine::Scene* Brith_care::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Brith_care* layer = create()) scene->addChild(layer);
    return scene;
}

bool Brith_care::init() {
    if (!Layer::init()) return false;
    const engine::Size window = engine::context().sceneManager().getWinSize();
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    background->setPosition(window.width / 2, window.height / 2);
    background->setScale(window.width / 1024.0f, window.height / 768.0f);
    addChild(background, 0);
    return true;
}
