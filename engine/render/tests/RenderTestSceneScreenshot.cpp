// Draws the render test scene headless after 0.75 s (the particle burst under way) and saves it as a PNG
// to look at. Not a test; run it by hand:
//   build/engine/render/tests/render_test_scene_screenshot docs/render/test_scene.png
#include <cstdio>
#include <string>

#include "RenderTestScene.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    engine::testing::Harness::Options options;
    options.drawing = true;
    options.seed = 3;
    engine::testing::Harness harness(options);
    auto renderer = engine::Renderer::create({});
    engine::Renderer* backend = renderer.get();
    if (!renderer) {
        std::fprintf(stderr, "no headless renderer\n");
        return 1;
    }
    harness.engine().sceneManager().setRenderBackend(std::move(renderer));
    harness.runScene(engine::rendertest::createRenderTestScene());
    harness.advance(0.75);
    std::string error;
    if (!engine::savePng(backend->readFrame(), argv[1], false, &error)) {
        std::fprintf(stderr, "cannot save %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("saved %s\n", argv[1]);
    return 0;
}
