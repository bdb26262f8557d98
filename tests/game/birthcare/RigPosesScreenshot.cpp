// Draws the mother and baby headless in each pose the birth care scene shows and saves each as a PNG
// to look at: holding the crying baby at the start, empty arms while the baby lies on the weighing
// machine, and feeding, mid-way through the sucking. Not a test; run it by hand:
//   build/tests/game/birthcare/rig_poses_screenshot docs/rig
#include <cstdio>
#include <string>

#include "BirthCarePlay.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Render.h"

namespace {

bool save(engine::SdlRenderer& backend, const std::string& path) {
    const engine::Image frame = backend.readFrame();
    std::string error;
    if (!engine::savePng(frame, path, false, &error)) {
        std::fprintf(stderr, "cannot save %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("saved %s (%dx%d)\n", path.c_str(), frame.width, frame.height);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    engine::testing::Harness::Options options;
    options.drawing = true;
    birthcare_test::Play play(options);
    auto renderer = engine::SdlRenderer::create({});
    if (!renderer) {
        std::fprintf(stderr, "no headless renderer\n");
        return 1;
    }
    engine::SdlRenderer* backend = renderer.get();
    play.harness.engine().sceneManager().setRenderBackend(std::move(renderer));

    play.start();
    play.advanceTo(2.0);
    if (!save(*backend, folder + "/birth_care_holding.png")) return 1;

    play.doTasksUpTo(Brith_care::Task::Weighing);
    play.advance(1.2);  // on the scale; the arms come back 2.5 s after the release
    if (!save(*backend, folder + "/birth_care_empty_arms.png")) return 1;

    play.doTasksUpTo(Brith_care::Task::Feeding);
    play.advance(1.4);  // turned to the breast, sucking
    if (!save(*backend, folder + "/birth_care_feeding.png")) return 1;
    return 0;
}
