// Off-screen captures: upright read-back, RGB PNG saving into the writable directory, failures
// reported as failures; with the GPU backend and without any backend (software).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "RenderTestScene.h"

namespace engine::rendertest {
namespace {

// A layer with a red block in its top-left corner and a blue one bottom right.
Layer* markedLayer() {
    Layer* layer = Layer::create();
    layer->addChild(ColorLayer::create({255, 255, 255, 255}), -1);
    auto block = [&](Color4B color, Vec2 at) {
        Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(solidImage(100, 100, color)));
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        layer->addChild(sprite);
    };
    block({255, 0, 0, 255}, {0, 668});
    block({0, 0, 255, 255}, {924, 0});
    return layer;
}

int pngColorType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof(header));
    return in ? static_cast<unsigned char>(header[25]) : -1;
}

void captureAndCheck(testing::Harness& harness, Layer* layer) {
    RefPtr<RenderTarget> target(RenderTarget::create(1024, 768));
    ASSERT_TRUE(target);
    target->begin();
    target->drawNode(layer);
    ASSERT_TRUE(target->end());
    const Image& image = target->getImage();
    ASSERT_EQ(image.width, 1024);
    EXPECT_TRUE(colorNear(image.pixel(50, 50), {255, 0, 0, 255}));    // upright: red at the top left
    EXPECT_TRUE(colorNear(image.pixel(974, 718), {0, 0, 255, 255}));  // blue bottom right
    EXPECT_TRUE(colorNear(image.pixel(512, 384), {255, 255, 255, 255}));

    ASSERT_TRUE(target->saveToFile("Image_Save.png"));
    const std::string path = harness.engine().files().getWritablePath() + "Image_Save.png";
    EXPECT_EQ(target->savedPath(), path);
    EXPECT_EQ(pngColorType(path), 2);  // RGB, no alpha
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto saved = decodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(colorNear(saved->pixel(50, 50), {255, 0, 0, 255}));
    EXPECT_EQ(saved->pixel(974, 718).a, 255);
}

class GpuRenderTarget : public RenderFixture {};

TEST_F(GpuRenderTarget, CapturesUprightAndSavesRgb) {
    Scene* scene = Scene::create();
    Layer* layer = markedLayer();
    scene->addChild(layer);
    harness_.runScene(scene);
    advanceFrames(1);
    captureAndCheck(harness_, layer);
    // The frame itself is untouched by the capture.
    advanceFrames(1);
    EXPECT_TRUE(colorNear(pixelAt({50, 718}), {255, 0, 0, 255}));
}

TEST(SoftwareRenderTarget, CapturesWithoutAnyBackend) {
    testing::Harness harness;
    Scene* scene = Scene::create();
    Layer* layer = markedLayer();
    scene->addChild(layer);
    harness.runScene(scene);
    harness.advanceFrames(1);
    captureAndCheck(harness, layer);
}

TEST(SoftwareRenderTarget, FailedSavesAreReportedAsFailures) {
    testing::Harness harness;
    RefPtr<RenderTarget> target(RenderTarget::create(64, 64));
    EXPECT_FALSE(target->saveToFile("Image_Save.png"));  // nothing captured yet
    target->begin();
    target->drawNode(ColorLayer::create({0, 255, 0, 255}, 64, 64));
    ASSERT_TRUE(target->end());
    // A writable directory that cannot exist: its parent is a file.
    const std::string blocker = harness.dataDirectory() + "/file";
    std::ofstream(blocker) << "x";
    harness.engine().files().setWritablePath(blocker + "/data");
    EXPECT_FALSE(target->saveToFile("Image_Save.png"));
    EXPECT_GE(harness.log().count("Image_Save.png"), 2u);
    EXPECT_TRUE(target->savedPath().empty());
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
}

}  // namespace
}  // namespace engine::rendertest
