// The celebration layer: fires a particle burst with its sound a moment after a scene asks — a small
// burst at a point, or the phase-complete burst at the middle of the top edge. One burst is pending
// at a time: asking again while one is pending keeps the first time and takes the new kind and place.
// Spent emitters stay among the layer's children until the layer goes.
// Depends on: engine layers, particles, audio, timers; the common helpers.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class ParticleSetup : public engine::Layer {
public:
    static constexpr int kSmallBurstZ = 10000;
    static constexpr int kPhaseCompleteZ = 9990;

    static ParticleSetup* create();
    static engine::Scene* createScene();
    bool init() override;

    // Stores the kind and place; schedules the burst `delay` seconds from now unless one is pending.
    void ResetParticle(bool big, engine::Vec2 pos, float delay);
    // The timer's callback: fires the burst of the stored kind.
    void ResetTimer();

    // True while a burst waits for its timer.
    bool isBurstPending() const;

    ParticleSetup() = default;

protected:
    ~ParticleSetup() override = default;

private:
    int big_ = 0;
    engine::Vec2 burstPosition_;
};
