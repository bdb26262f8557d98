// For the tools that save a frame of the game as a PNG to look at: a harness on the app's assets that
// draws every frame through the headless renderer, and the saving of the last frame drawn.
#pragma once

#include <cstdio>
#include <string>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

class HeadlessFrame {
public:
    HeadlessFrame() : harness_(drawing()) {
        harness_.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
        auto renderer = engine::Renderer::create({});
        backend_ = renderer.get();
        if (renderer) harness_.engine().sceneManager().setRenderBackend(std::move(renderer));
    }

    // False (with a message) when no headless renderer could be made.
    bool ready() const {
        if (!backend_) std::fprintf(stderr, "no headless renderer\n");
        return backend_ != nullptr;
    }
    engine::testing::Harness& harness() { return harness_; }

    // Saves the last frame drawn; the tool's exit code (0 saved, 1 not).
    int save(const char* path) {
        const engine::Image frame = backend_->readFrame();
        std::string error;
        if (!engine::savePng(frame, path, false, &error)) {
            std::fprintf(stderr, "cannot save %s: %s\n", path, error.c_str());
            return 1;
        }
        std::printf("saved %s (%dx%d)\n", path, frame.width, frame.height);
        return 0;
    }

private:
    static engine::testing::Harness::Options drawing() {
        engine::testing::Harness::Options options;
        options.drawing = true;
        return options;
    }

    engine::testing::Harness harness_;
    engine::Renderer* backend_ = nullptr;
};
