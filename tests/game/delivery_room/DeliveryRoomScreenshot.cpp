// Draws the delivery room headless after S seconds of game time and saves it as a PNG to look at.
// Not a test; run it by hand (8 s: curtains closed, clock running; 17 s: curtains open, Enter up):
//   build/tests/game/delivery_room/delivery_room_screenshot docs/delivery_room/closed_8s.png 8
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameGlobals.h"
#include "Phase3_OperationRoomView.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png SECONDS\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    engine::testing::Harness::Options options;
    options.drawing = true;
    engine::testing::Harness harness(options);
    harness.engine().files().setSearchPaths({MARVELLE_ASSETS_DIR});
    auto renderer = engine::SdlRenderer::create({});
    if (!renderer) {
        std::fprintf(stderr, "no headless renderer\n");
        return 1;
    }
    engine::SdlRenderer* backend = renderer.get();
    harness.engine().sceneManager().setRenderBackend(std::move(renderer));

    scaleX = 0.82f;  // as launch sets it
    harness.runScene(Phase3_OperationRoomView::createScene());
    harness.advance(seconds);

    const engine::Image frame = backend->readFrame();
    std::string error;
    if (!engine::savePng(frame, argv[1], false, &error)) {
        std::fprintf(stderr, "cannot save %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("saved %s (%dx%d)\n", argv[1], frame.width, frame.height);
    return 0;
}
