// Shared by the render tests: a harness with drawing on and a headless SDL backend, fixture pictures
// written into a private asset folder, and pixel reads at design points.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

namespace engine::rendertest {

// Colour distance: the largest channel difference.
inline int colorDistance(Color4B a, Color4B b) {
    auto d = [](uint8_t x, uint8_t y) { return x > y ? x - y : y - x; };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 8) {
    if (colorDistance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") expected ("
           << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

class RenderFixture : public ::testing::Test {
protected:
    explicit RenderFixture(Size frame = {1024, 768}) : harness_(options(frame)) {
        assets_ = harness_.dataDirectory() + "/assets";
        std::filesystem::create_directories(assets_);
        harness_.engine().files().setSearchPaths({assets_});
        Renderer::Options backend;
        backend.mode = Renderer::Mode::Headless;
        backend.width = static_cast<int>(frame.width);
        backend.height = static_cast<int>(frame.height);
        auto renderer = Renderer::create(backend);
        renderer_ = renderer.get();
        harness_.engine().sceneManager().setRenderBackend(std::move(renderer));
    }

    static testing::Harness::Options options(Size frame) {
        testing::Harness::Options o;
        o.drawing = true;
        o.frameSize = frame;
        return o;
    }

    // Writes a fixture picture into the asset folder under the name.
    void writePicture(const std::string& name, const Image& image) {
        ASSERT_TRUE(savePng(image, assets_ + "/" + name, true));
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        FILE* file = std::fopen((assets_ + "/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // The pixel of the last frame at a design point.
    Color4B pixelAt(Vec2 design) {
        if (frame_.empty()) frame_ = renderer_->readFrame();
        const Size win = harness_.engine().sceneManager().getWinSize();
        const int x = static_cast<int>(design.x * frame_.width / win.width);
        const int y = static_cast<int>((win.height - design.y) * frame_.height / win.height);
        return frame_.pixel(x, y);
    }
    // Steps frames and forgets the cached frame picture.
    void advanceFrames(int frames) {
        harness_.advanceFrames(frames);
        frame_ = {};
    }

    testing::Harness harness_;
    Renderer* renderer_ = nullptr;
    std::string assets_;
    Image frame_;
};

}  // namespace engine::rendertest
