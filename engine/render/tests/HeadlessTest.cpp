// The test scene drawn headless: every node type checked at known points, the fit to other frame
// sizes, batching, and repeatable frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "RenderTestScene.h"
#include "engine/platform/MessageBox.h"

namespace engine::rendertest {
namespace {

// Runs scenes through the fixture's renderer and compares the pixels read back from the finished
// frame with the colours expected at known points. Tests on this class share one set-up, the
// common test scene after 20 frames, while the smaller fixtures further down build scenes of their
// own for blending, uploads and a stretched frame. The repeat and software tests use no fixture:
// they make a harness and hand it a renderer before running the scene. A change to a node shows in
// the pixels only after another frame has been advanced.
class HeadlessScene : public RenderFixture {
protected:
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr);
        harness_.runScene(createRenderTestScene([this] { ++activations_; }));
        advanceFrames(20);
    }
    // Counted up by the callback handed to the scene, so the held item test can tell that one
    // press and release activates exactly once.
    int activations_ = 0;
};

// The samples lie 32 points off a sprite's centre on both axes, so they fall inside a quadrant and
// not on the border between two. Design y grows upwards: +32 is above the centre.
TEST_F(HeadlessScene, EveryNodeTypeShowsAtItsPlace) {
    // Turned 90 degrees clockwise: the top-left quadrant is now top right, top right is bottom right.
    EXPECT_TRUE(colorNear(pixelAt(kRotatedAt + Vec2(32, 32)), kQuadTopLeft));
    EXPECT_TRUE(colorNear(pixelAt(kRotatedAt + Vec2(32, -32)), kQuadTopRight));
    EXPECT_TRUE(colorNear(pixelAt(kRotatedAt + Vec2(-32, -32)), kQuadBottomRight));
    EXPECT_TRUE(colorNear(pixelAt(kRotatedAt + Vec2(-32, 32)), kQuadBottomLeft));
    // Mirrored in x: left and right swap.
    EXPECT_TRUE(colorNear(pixelAt(kMirroredAt + Vec2(32, 32)), kQuadTopLeft));
    EXPECT_TRUE(colorNear(pixelAt(kMirroredAt + Vec2(-32, 32)), kQuadTopRight));
    EXPECT_TRUE(colorNear(pixelAt(kMirroredAt + Vec2(32, -32)), kQuadBottomLeft));
    EXPECT_TRUE(colorNear(pixelAt(kTintedAt), kTint));
    // White at opacity 128 over the background.
    const Vec2 layerMid{kHalfLayer.getMidX(), kHalfLayer.getMidY()};
    // White adds 255 * 128 / 255 = 128 to each channel, and the background, weighted by the
    // remaining 127 / 255, adds the other 20, 22 and 26.
    EXPECT_TRUE(colorNear(pixelAt(layerMid), {148, 150, 154, 255}, 4));
    EXPECT_TRUE(colorNear(pixelAt(kMenuItemAt), kItemNormal));
    // The bar at 50 % shows its lower half only.
    EXPECT_TRUE(colorNear(pixelAt(kBarAt + Vec2(0, -50)), kBarColor));
    EXPECT_TRUE(colorNear(pixelAt(kBarAt + Vec2(0, 50)), kBackground));
    // Away from everything: the background.
    EXPECT_TRUE(colorNear(pixelAt({980, 40}), kBackground));
}

TEST_F(HeadlessScene, LabelGlyphsUseTheTextColour) {
    auto* label = harness_.findFirst<Label>();
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->getFontPath().empty());
    const Rect box = label->getBoundingBox();
    EXPECT_GT(box.size.width, 150);
    int glyphPixels = 0;
    for (float y = box.getMinY(); y < box.getMaxY(); y += 2) {
        // Only points close to the full text colour count; the blended edges of a glyph fall
        // outside the tolerance of 12.
        for (float x = box.getMinX(); x < box.getMaxX(); x += 2)
            glyphPixels += colorNear(pixelAt({x, y}), kLabelColor, 12) ? 1 : 0;
    }
    EXPECT_GT(glyphPixels, 100);
    // A point 20 to the right of the box must still be background, so the text does not spill
    // over.
    EXPECT_TRUE(colorNear(pixelAt({box.getMaxX() + 20, box.getMidY()}), kBackground));
}

// Scans a grid of 4 point steps, 80 to either side of the emitter and from 40 below it to 120
// above, because single particles have no fixed place to sample.
TEST_F(HeadlessScene, AdditiveParticlesBrightenTheBackground) {
    int lit = 0;
    for (float dy = -40; dy < 120; dy += 4) {
        for (float dx = -80; dx <= 80; dx += 4) {
            const Color4B p = pixelAt(kParticlesAt + Vec2(dx, dy));
            // Warm light added onto the cool background: red well above it, never darker anywhere.
            if (p.r > kBackground.r + 100) ++lit;
            EXPECT_GE(p.b + 2, kBackground.b);
        }
    }
    EXPECT_GT(lit, 10);
}

TEST_F(HeadlessScene, HeldItemShowsItsSelectedPicture) {
    harness_.touchDown(kMenuItemAt);
    // The touch changes the item at once, but the pixels read back are those of the last frame
    // drawn, so a frame has to pass before each check.
    advanceFrames(1);
    EXPECT_TRUE(colorNear(pixelAt(kMenuItemAt), kItemSelected));
    harness_.touchUp(kMenuItemAt);
    advanceFrames(1);
    EXPECT_TRUE(colorNear(pixelAt(kMenuItemAt), kItemNormal));
    EXPECT_EQ(activations_, 1);
}

TEST_F(HeadlessScene, FewDrawCallsPerFrame) {
    // Each texture change starts a batch; the scene has ten nodes of seven textures and solid quads.
    EXPECT_LE(renderer_->lastFrameStats().drawCalls, 12u);
    // A quad is two triangles, so this asks for more than five quads; without it an empty frame
    // would pass the limit on draw calls.
    EXPECT_GT(renderer_->lastFrameStats().triangles, 10u);
}

TEST(HeadlessRepeat, SameSeedGivesTheSameFrame) {
    // Each call builds its own harness and renderer with the same seed, so the two runs share no
    // scene state. The pixels are returned by value and outlive both.
    auto render = [] {
        testing::Harness::Options options;
        options.drawing = true;
        options.seed = 7;
        testing::Harness harness(options);
        harness.engine().sceneManager().setRenderBackend(Renderer::create({}));
        harness.runScene(createRenderTestScene());
        harness.advanceFrames(30);
        return static_cast<Renderer*>(harness.engine().sceneManager().renderBackend())->readFrame().pixels;
    };
    const auto first = render();
    // Two empty frames would compare equal, so the first must hold pixels.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == render());
}

class BlendModes : public RenderFixture {};

TEST_F(BlendModes, CommonFactorPairsBlendAsNamed) {
    Scene* scene = Scene::create();
    // The opaque grey of 100 lies at z -1, under the sprites, and is the destination colour in
    // every case.
    scene->addChild(ColorLayer::create({100, 100, 100, 255}), -1);
    struct Case {
        BlendFunc blend;
        Color4B picture;
        Color4B expected;
    };
    // ALPHA gives red 255 * 128/255 + 100 * 127/255 = 178 and green 0 + 50. ADDITIVE keeps the
    // whole destination: 128 + 100 = 228. PREMULTIPLIED takes the source as it is, so 128 + 50 =
    // 178. One with One is a plain sum, and DstColor with Zero multiplies: 128 * 100 / 255 = 50.
    const Case cases[] = {
        {BlendFunc::ALPHA, {255, 0, 0, 128}, {178, 50, 50, 255}},
        {BlendFunc::ADDITIVE, {255, 0, 0, 128}, {228, 100, 100, 255}},
        {BlendFunc::PREMULTIPLIED, {128, 0, 0, 128}, {178, 50, 50, 255}},
        {{BlendFactor::One, BlendFactor::One}, {100, 0, 50, 255}, {200, 100, 150, 255}},
        {{BlendFactor::DstColor, BlendFactor::Zero}, {255, 128, 0, 255}, {100, 50, 0, 255}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Sprite* sprite =
            Sprite::createWithTexture(Texture::createWithImage(solidImage(50, 50, cases[i].picture)));
        sprite->setBlendFunc(cases[i].blend);
        // The pictures are 50 wide and stand 100 apart, so none overlaps its neighbour and each
        // blends with the grey alone.
        sprite->setPosition(100 + 100 * static_cast<float>(i), 400);
        scene->addChild(sprite);
    }
    harness_.runScene(scene);
    advanceFrames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(colorNear(pixelAt({100 + 100 * static_cast<float>(i), 400}), cases[i].expected, 3));
    }
}

class GpuTextures : public RenderFixture {};

TEST_F(GpuTextures, UploadOnceOnFirstDrawAndLeaveTheCacheFreeToDropThem) {
    writePicture("a.png", solidImage(8, 8, {1, 2, 3, 255}));
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("a.png");
    scene->addChild(sprite);
    harness_.runScene(scene);
    advanceFrames(1);
    // The count is per frame: the first draw uploads the one texture, the next frame finds the
    // copy and uploads nothing.
    EXPECT_EQ(renderer_->lastFrameStats().uploads, 1u);
    advanceFrames(1);
    EXPECT_EQ(renderer_->lastFrameStats().uploads, 0u);
    sprite->removeFromParent();
    advanceFrames(2);
    textureCache().removeUnusedTextures();
    // The key is gone only if nothing else still holds the texture, so this also shows that
    // drawing it left no lasting reference in the renderer.
    EXPECT_EQ(textureCache().getTextureForKey("a.png"), nullptr);
}

TEST(SoftwareFallback, DrawsTheSceneWithoutEgl) {
    testing::Harness::Options options;
    options.drawing = true;
    testing::Harness harness(options);
    Renderer::Options backend;
    backend.mode = Renderer::Mode::Software;
    auto renderer = Renderer::create(backend);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->isSoftware());
    // Kept because the move below hands the renderer to the scene manager; the pointer is valid as
    // long as the manager keeps it.
    Renderer* software = renderer.get();
    harness.engine().sceneManager().setRenderBackend(std::move(renderer));
    harness.runScene(createRenderTestScene());
    harness.advanceFrames(3);
    const Image frame = software->readFrame();
    // Turns a design point, with y up, into an image pixel, with rows counted from the top: y 700
    // is row 68. Nothing is scaled, so this holds only while the frame has the size of the design
    // space.
    auto at = [&](Vec2 p) { return frame.pixel(static_cast<int>(p.x), static_cast<int>(768 - p.y)); };
    EXPECT_TRUE(colorNear(at(kRotatedAt + Vec2(32, 32)), kQuadTopLeft));
    EXPECT_TRUE(colorNear(at(kMirroredAt + Vec2(-32, 32)), kQuadTopRight));
    EXPECT_TRUE(colorNear(at(kTintedAt), kTint));
    EXPECT_TRUE(colorNear(at(kBarAt + Vec2(0, -50)), kBarColor));
    EXPECT_TRUE(colorNear(at(kBarAt + Vec2(0, 50)), kBackground));
}

// The design space is stretched to the frame, x and y independently.
class WideFrame : public RenderFixture {
protected:
    // Against a design space of 1024 by 768 this stretches x by 1.5625 and y by 0.78125.
    WideFrame() : RenderFixture({1600, 600}) {}
};

TEST_F(WideFrame, DesignSpaceIsStretchedExactFit) {
    harness_.runScene(createRenderTestScene());
    advanceFrames(2);
    const Image frame = renderer_->readFrame();
    ASSERT_EQ(frame.width, 1600);
    ASSERT_EQ(frame.height, 600);
    // The tinted sprite (128 points wide) covers 200 pixels across and 100 down.
    const int cx = static_cast<int>(kTintedAt.x * 1600 / 1024),
              cy = static_cast<int>((768 - kTintedAt.y) * 600 / 768);
    // Half the sprite is 100 pixels across and 50 down, so each pair of samples brackets an edge:
    // 95 and 105, then 47 and 53. A fit with one scale for both axes would miss one of them.
    EXPECT_TRUE(colorNear(frame.pixel(cx + 95, cy), kTint));
    EXPECT_TRUE(colorNear(frame.pixel(cx + 105, cy), kBackground));
    EXPECT_TRUE(colorNear(frame.pixel(cx, cy + 47), kTint));
    EXPECT_TRUE(colorNear(frame.pixel(cx, cy + 53), kBackground));
}

class HeadlessMessageBox : public RenderFixture {};

// The headless surface is a hidden window: a box over it would never be seen, and SDL would start a
// desktop helper program (zenity) for every one. A stand-in helper on the PATH shows whether it did.
TEST_F(HeadlessMessageBox, OpensNoBoxOverTheHiddenSurface) {
    const std::string bin = harness_.dataDirectory() + "/bin";
    const std::string marker = harness_.dataDirectory() + "/helper-started";
    std::filesystem::create_directories(bin);
    {
        // The stream closes at the end of this block, so the script is complete on disk before it
        // is made executable.
        std::ofstream helper(bin + "/zenity");
        helper << "#!/bin/sh\ntouch '" << marker << "'\n";
    }
    std::filesystem::permissions(bin + "/zenity", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied, because the setenv call below may invalidate the pointer that getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    // The directory goes in front, so its helper is found before an installed one.
    setenv("PATH", (bin + ":" + saved).c_str(), 1);
    showMessageBox("AdColony ad Available", "AdColony ad Available");
    // Put back before the checks, so that later tests in this process see the old value whatever
    // they find.
    setenv("PATH", saved.c_str(), 1);
    // The title and text must still reach the log even though no box opens.
    EXPECT_TRUE(harness_.log().contains("message box: AdColony ad Available: AdColony ad Available"));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a message box helper was started";
}

}  // namespace
}  // namespace engine::rendertest
