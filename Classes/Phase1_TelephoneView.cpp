// Depends on: engine layers, sprites and scene manager.
#include "Phase1_TelephoneView.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Sprite.h"

Phase1_TelephoneView* Phase1_TelephoneView::create() {
    return engine::createObject<Phase1_TelephoneView>();
}

engine::Scene* Phase1_TelephoneView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Phase1_TelephoneView* layer = create()) scene->addChild(layer);
    return scene;
}

bool Phase1_TelephoneView::init() {
    if (!Layer::init()) return false;
    const engine::Size window = engine::context().sceneManager().getWinSize();
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    background->setPosition(window.width / 2, window.height / 2);
    background->setScale(window.width / 1024.0f, window.height / 768.0f);
    addChild(background, 0);
    return true;
}
