// Depends on: engine layers, sprites and scene manager.
#include "Phase3_OperationRoomView.h"

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Sprite.h"

Phase3_OperationRoomView* Phase3_OperationRoomView::create() {
    return engine::createObject<Phase3_OperationRoomView>();
}

engine::Scene* Phase3_OperationRoomView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Phase3_OperationRoomView* layer = create()) scene->addChild(layer);
    return scene;
}

bool Phase3_OperationRoomView::init() {
    if (!Layer::init()) return false;
    const engine::Size window = engine::context().sceneManager().getWinSize();
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    background->setPosition(window.width / 2, window.height / 2);
    background->setScale(window.width / 1024.0f, window.height / 768.0f);
    addChild(background, 0);
    return true;
}
