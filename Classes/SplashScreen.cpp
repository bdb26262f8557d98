// Depends on: engine sprites, textures, timers and scene manager; the bridge; the main screen.
#include "SplashScreen.h"

#include "Main_Screen.h"
#include "demoClass.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

// Shows a picture stretched to the window, then replaces the scene when a one-shot timer fires.
// createScene wraps the layer in a scene, init places the picture and sets the timer, and
// RunMyScene makes the switch.
SplashScreen* SplashScreen::create() {
    return engine::createObject<SplashScreen>();
}

void SplashScreen::StartLoadingPicture() {
    engine::textureCache().addImage(kPictureFile);
}

engine::Scene* SplashScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SplashScreen* layer = create()) scene->addChild(layer);
    return scene;
}

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    demoClass::ZELKPromotion_HideMoreButton();
    const engine::Size window = engine::context().sceneManager().getWinSize();
    splash_ = engine::Sprite::create(kPictureFile);
    if (splash_) {
        splash_->setPosition(512, 384);
        // Each axis is scaled on its own from a 1024 by 768 base: a 2048 by 1152 window gives 2
        // and 1.5.
        splash_->setScale(window.width / 1024.0f, window.height / 768.0f);
        addChild(splash_, 0);
    }
    // Set even when the picture is missing, so the main screen still follows.
    scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
    return true;
}

void SplashScreen::RunMyScene(float /*dt*/) {
    demoClass::ZELKPromotion_HideMoreButton();
    engine::context().sceneManager().replaceScene(Main_Screen::createScene());
}
