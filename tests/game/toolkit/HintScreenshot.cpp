// Draws a toolkit scene headless and saves it as a PNG to look at: the hint hand mid-slide, the ring
// mid-pulse and a small celebration burst over a plain background. Not a test; run it by hand:
//   build/tests/game/toolkit/toolkit_screenshot docs/toolkit/hints.png
#include <cstdio>
#include <string>

#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"
#include "engine/scene/Layer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    engine::testing::Harness::Options options;
    options.drawing = true;
    engine::testing::Harness harness(options);
    auto renderer = engine::Renderer::create({});
    if (!renderer) {
        std::fprintf(stderr, "no headless renderer\n");
        return 1;
    }
    engine::Renderer* backend = renderer.get();
    harness.engine().sceneManager().setRenderBackend(std::move(renderer));

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4B{236, 226, 246, 255}));
    HintAnimation* slide = HintAnimation::create();
    HintAnimation* tap = HintAnimation::create();
    ParticleSetup* bursts = ParticleSetup::create();
    scene->addChild(slide, 10);
    scene->addChild(tap, 10);
    scene->addChild(bursts, 50);
    harness.runScene(scene);
    harness.advanceFrames(1);

    slide->OneWayHintAnimation(0.2f, 250, 420, 650, 420, -1, 2);
    tap->RoundHint(engine::Vec2(760, 250), 0.2f);
    bursts->ResetParticle(false, engine::Vec2(330, 230), 0.6f);
    harness.advance(1.25);  // the hand half way, the ring shrinking, the burst 0.65 s old

    const engine::Image frame = backend->readFrame();
    std::string error;
    if (!engine::savePng(frame, argv[1], false, &error)) {
        std::fprintf(stderr, "cannot save %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("saved %s (%dx%d)\n", argv[1], frame.width, frame.height);
    return 0;
}
