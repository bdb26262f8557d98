// For the tools that save frames of the birth care scene as PNGs to look at: a player of the scene
// whose harness draws every frame through the headless renderer, and the saving of the last frame drawn.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "BirthCarePlay.h"
#include "engine/director/SceneManager.h"
#include "engine/render/Render.h"

namespace birthcare_test {

class Frames {
public:
    Frames() : play(drawing()) {
        auto renderer = engine::Renderer::create({});
        backend_ = renderer.get();
        if (renderer) play.harness.engine().sceneManager().setRenderBackend(std::move(renderer));
    }

    // False (with a message) when no headless renderer could be made.
    bool ready() const {
        if (!backend_) std::fprintf(stderr, "no headless renderer\n");
        return backend_ != nullptr;
    }

    bool save(const std::string& path) {
        const engine::Image frame = backend_->readFrame();
        std::string error;
        if (!engine::savePng(frame, path, false, &error)) {
            std::fprintf(stderr, "cannot save %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        std::printf("saved %s (%dx%d)\n", path.c_str(), frame.width, frame.height);
        return true;
    }

    Play play;

private:
    static engine::testing::Harness::Options drawing() {
        engine::testing::Harness::Options options;
        options.drawing = true;
        return options;
    }

    engine::Renderer* backend_ = nullptr;
};

// The frame tools' main: takes the output folder from the command line, starts the scene, saves its
// first moment (2 s in) as `firstName`, then hands over for the rest. The exit code.
inline int runFrameTool(int argc, char** argv, const std::string& firstName,
                        const std::function<bool(Frames&, const std::string& folder)>& rest) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Frames frames;
    if (!frames.ready()) return 1;
    frames.play.start();
    frames.play.advanceTo(2.0);
    if (!frames.save(folder + "/" + firstName)) return 1;
    return rest(frames, folder) ? 0 : 1;
}

}  // namespace birthcare_test
