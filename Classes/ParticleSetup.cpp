// Depends on: engine layers, particles, audio and timers; the common helpers (layout factors).
#include "ParticleSetup.h"

#include "CommonHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/render/ParticleSystem.h"

// Plays a celebration sound and adds a particle emitter to the layer after a delay. ResetParticle
// stores the request and starts a one-shot timer, and ResetTimer reads the stored request when it
// fires.
ParticleSetup* ParticleSetup::create() {
    return engine::createObject<ParticleSetup>();
}

engine::Scene* ParticleSetup::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (ParticleSetup* layer = create()) scene->addChild(layer);
    return scene;
}

bool ParticleSetup::init() {
    return Layer::init();
}

void ParticleSetup::ResetParticle(bool big, engine::Vec2 pos, float delay) {
    big_ = big ? 1 : 0;
    burstPosition_ = pos;
    // The request is stored before this test, so a later call still changes the pending burst. A
    // small burst asked for with delay 1, then a big one 0.4 s later, gives one big burst at 1 s.
    if (isBurstPending()) return;
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

bool ParticleSetup::isBurstPending() const {
    return isScheduled(&ParticleSetup::ResetTimer);
}

void ParticleSetup::ResetTimer() {
    const bool big = big_ != 0;
    engine::context().audio().playEffect(big ? "particle.mp3" : "particle 1.mp3", false, 1.0f, 0.0f, 1.0f);
    engine::ParticleSystem* emitter =
        engine::ParticleSystem::create(big ? "PhaseCompleteParticle.plist" : "eventPartical1.plist");
    // The sound has already started by now, so a missing emitter costs only the picture.
    if (!emitter) return;
    emitter->setScale(LayoutFactorX(), LayoutFactorY());
    if (big) {
        const engine::Size size = engine::context().sceneManager().getWinSize();
        emitter->setPosition(size.width / 2, size.height);
        addChild(emitter, kPhaseCompleteZ);
    } else {
        emitter->setPosition(burstPosition_);
        addChild(emitter, kSmallBurstZ);
    }
}
