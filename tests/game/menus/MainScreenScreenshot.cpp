// Draws the main screen headless after 9 s of game time (intro over, title and buttons landed) and
// saves it as a PNG to look at. Not a test; run it by hand:
//   build/tests/game/menus/menus_screenshot docs/menus/main_screen.png [seconds]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameGlobals.h"
#include "Main_Screen.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc == 3 ? std::atof(argv[2]) : 9.0;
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
    harness.runScene(Main_Screen::createScene());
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
