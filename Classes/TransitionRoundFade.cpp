// Depends on: the engine's base transition, scene manager, sprites and actions.
#include "TransitionRoundFade.h"

#include "engine/actions/Actions.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Sprite.h"

// Runs the whole transition from one action sequence on the mask, built on entering: shrink, swap
// the scenes, grow, finish. The mask is found by its tag, both to start the sequence and to remove
// it on exit.
TransitionRoundFade* TransitionRoundFade::create(float seconds, engine::Scene* scene) {
    return engine::createObject<TransitionRoundFade>(seconds, scene);
}

void TransitionRoundFade::onEnter() {
    TransitionScene::onEnter();
    const engine::Size window = engine::context().sceneManager().getWinSize();
    engine::Sprite* mask = engine::Sprite::create(kMaskPicture);
    mask->setPosition(window.width / 2, window.height / 2);
    mask->setScale(kOpenScale);
    // Hidden until the swap at the midpoint, or the incoming scene could be seen before the mask
    // has closed.
    getInScene()->setVisible(false);
    addChild(mask, 2, kMaskTag);

    // A 1 second transition shrinks from 17 to 1 in 0.5 s and grows back in 0.5 s.
    const float half = getDuration() / 2;
    getChildByTag(kMaskTag)->runAction(engine::Sequence::create({
        engine::ScaleTo::create(half, kClosedScale),
        engine::Call::create([this] { hideOutShowIn(); }),
        engine::ScaleTo::create(half, kOpenScale),
        engine::Call::create([this] { finish(); }),
    }));
}

void TransitionRoundFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kMaskTag, false);
}
