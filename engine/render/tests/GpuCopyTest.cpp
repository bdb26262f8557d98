// A texture's GPU copy on the headless renderer: made once, made again when the picture changes or
// after the copy was evicted, dropped with its texture, and a picture read from a file lets go of its
// pixels once uploaded yet draws (and reads) the same afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "RenderTestScene.h"
#include "engine/director/SceneManager.h"
#include "engine/director/Transition.h"
#include "engine/platform/Renderer.h"

namespace engine::rendertest {
namespace {

constexpr Color4B kFileColor{200, 40, 20, 255};
constexpr Color4B kReplacedColor{20, 40, 200, 255};
constexpr Vec2 kSpriteAt{300, 300};

class GpuCopy : public RenderFixture {
protected:
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr);
        writePicture("file.png", solidImage(16, 16, kFileColor));
        Scene* scene = Scene::create();
        sprite_ = Sprite::create("file.png");
        sprite_->setPosition(kSpriteAt);
        sprite_->setScale(4);
        scene->addChild(sprite_);
        harness_.runScene(scene);
        advanceFrames(2);
        texture_ = textureCache().getTextureForKey("file.png");
    }
    Sprite* sprite_ = nullptr;
    Texture* texture_ = nullptr;
};

TEST_F(GpuCopy, APictureFromAFileLetsGoOfItsPixelsOnceUploaded) {
    ASSERT_NE(texture_, nullptr);
    EXPECT_TRUE(texture_->pixelsReleased());
    EXPECT_TRUE(colorNear(pixelAt(kSpriteAt), kFileColor, 0));
    // Read again, they come back from the file.
    EXPECT_EQ(texture_->image().pixel(3, 3), kFileColor);
    EXPECT_FALSE(texture_->isPlaceholder());
    // A made picture cannot be read again, so it stays.
    Texture* made = Texture::createWithImage(solidImage(4, 4, kReplacedColor), "made");
    sprite_->setTexture(made);
    advanceFrames(1);
    EXPECT_FALSE(made->pixelsReleased());
    EXPECT_EQ(made->image().pixel(0, 0), kReplacedColor);
}

struct RedrawCase {
    const char* name;
    std::function<void(GpuCopy&, Sprite*, Texture*)> between;  // what happens before the next frame
    uint32_t uploads;
    Color4B shown;
};

class GpuCopyRedraw : public GpuCopy, public ::testing::WithParamInterface<RedrawCase> {
public:
    void advance(int frames) { advanceFrames(frames); }
};

TEST_P(GpuCopyRedraw, UploadsAgainOnlyWhenTheCopyIsStaleOrGone) {
    ASSERT_NE(texture_, nullptr);
    GetParam().between(*this, sprite_, texture_);
    advanceFrames(1);
    EXPECT_EQ(renderer_->lastFrameStats().uploads, GetParam().uploads);
    EXPECT_TRUE(colorNear(pixelAt(kSpriteAt), GetParam().shown, 0));
}

const RedrawCase kRedraws[] = {
    {"nothing changed", [](GpuCopy&, Sprite*, Texture*) {}, 0, kFileColor},
    {"the picture replaced",
     [](GpuCopy&, Sprite*, Texture* texture) { texture->setImage(solidImage(16, 16, kReplacedColor)); }, 1,
     kReplacedColor},
    {"evicted after frames unused, decoded again from the file",
     [](GpuCopy& test, Sprite* sprite, Texture*) {
         sprite->setVisible(false);
         static_cast<GpuCopyRedraw&>(test).advance(400);
         sprite->setVisible(true);
     },
     1, kFileColor},
    {"off the frame for as long: not drawn, but not evicted either",
     [](GpuCopy& test, Sprite* sprite, Texture*) {
         sprite->setPosition(5000, 5000);
         static_cast<GpuCopyRedraw&>(test).advance(400);
         sprite->setPosition(kSpriteAt);
     },
     0, kFileColor},
    {"its pixels read back in by someone else first",
     [](GpuCopy&, Sprite*, Texture* texture) { EXPECT_EQ(texture->image().pixel(0, 0), kFileColor); }, 0,
     kFileColor},
};

INSTANTIATE_TEST_SUITE_P(Headless, GpuCopyRedraw, ::testing::ValuesIn(kRedraws),
                         [](const ::testing::TestParamInfo<RedrawCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(GpuCopy, AnotherRendererDrawsAPictureWhosePixelsWereLetGo) {
    ASSERT_NE(texture_, nullptr);
    ASSERT_TRUE(texture_->pixelsReleased());
    Renderer::Options options;
    options.mode = Renderer::Mode::Software;
    options.width = 64;
    options.height = 64;
    std::unique_ptr<Renderer> software = Renderer::create(options);
    ASSERT_NE(software, nullptr);
    DrawList list;
    const Vertex corners[4] = {{{0, 0}, {0, 1}, {255, 255, 255, 255}},
                               {{64, 0}, {1, 1}, {255, 255, 255, 255}},
                               {{0, 64}, {0, 0}, {255, 255, 255, 255}},
                               {{64, 64}, {1, 0}, {255, 255, 255, 255}}};
    list.addQuad(texture_, BlendFunc::ALPHA, corners, 0);
    list.finish();
    software->drawFrame(list, {64, 64});
    EXPECT_EQ(software->readFrame().pixel(32, 32), kFileColor);
    // The same on the headless renderer, off screen, and its own frame is untouched.
    const std::optional<Image> image = renderer_->renderToImage(list, {64, 64}, 64, 64);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(32, 32), kFileColor);
    software.reset();
    advanceFrames(1);
    EXPECT_TRUE(colorNear(pixelAt(kSpriteAt), kFileColor, 0));
}

TEST_F(GpuCopy, ATextureThatGoesTakesItsCopyAlong) {
    sprite_->removeFromParent();
    advanceFrames(2);
    textureCache().removeUnusedTextures();
    ASSERT_EQ(textureCache().getTextureForKey("file.png"), nullptr);
    // Past the next eviction: nothing is left to evict, and drawing goes on.
    advanceFrames(61);
    Sprite* again = Sprite::create("file.png");
    again->setPosition(kSpriteAt);
    again->setScale(4);
    harness_.engine().sceneManager().getRunningScene()->addChild(again);
    advanceFrames(1);
    EXPECT_EQ(renderer_->lastFrameStats().uploads, 1u);
    EXPECT_TRUE(colorNear(pixelAt(kSpriteAt), kFileColor, 0));
}

// A scene that a transition has hidden is drawn no more: the GPU copies of the pictures the frame does
// not draw go before the incoming scene's first frame, those it draws stay, and one shown again later is
// made again from its file.
TEST_F(GpuCopy, APictureOnlyTheHiddenOutgoingSceneShowedLosesItsCopyAndComesBackIfShown) {
    ASSERT_NE(texture_, nullptr);
    texture_->retain();  // outlives its scene, as a picture a later scene also loads would
    constexpr Vec2 kSharedAt{700, 300};
    writePicture("shared.png", solidImage(16, 16, kReplacedColor));
    const auto shared = [&] {
        Sprite* sprite = Sprite::create("shared.png");
        sprite->setPosition(kSharedAt);
        sprite->setScale(4);
        return sprite;
    };
    SceneManager& scenes = harness_.engine().sceneManager();
    scenes.getRunningScene()->addChild(shared());
    advanceFrames(1);
    Scene* next = Scene::create();
    next->addChild(shared());
    auto* fade = TransitionFade::create(0.5f, next);
    scenes.replaceScene(fade);
    for (int frame = 0; frame < 60 && fade->getOutScene()->isVisible(); ++frame) advanceFrames(1);
    ASSERT_FALSE(fade->getOutScene()->isVisible());
    EXPECT_EQ(renderer_->lastFrameStats().uploads, 0u) << "the picture both scenes show keeps its copy";
    advanceFrames(30);
    ASSERT_EQ(scenes.getRunningScene(), next);

    Sprite* back = Sprite::createWithTexture(texture_);
    back->setPosition(kSpriteAt);
    back->setScale(4);
    next->addChild(back);
    advanceFrames(1);
    EXPECT_EQ(renderer_->lastFrameStats().uploads, 1u) << "made again";
    EXPECT_TRUE(colorNear(pixelAt(kSpriteAt), kFileColor, 0));
    EXPECT_TRUE(colorNear(pixelAt(kSharedAt), kReplacedColor, 0));
    texture_->release();
}

}  // namespace
}  // namespace engine::rendertest
