// Pictures, textures and the texture cache, with no window and drawing off.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestScene.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

namespace engine::rendertest {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    TextureCacheTest() {
        assets_ = harness_.dataDirectory() + "/assets";
        std::filesystem::create_directories(assets_);
        harness_.engine().files().setSearchPaths({assets_});
    }
    testing::Harness harness_;
    std::string assets_;
};

TEST_F(TextureCacheTest, LoadsPicturesWithoutAWindowAndKnowsTheirSize) {
    ASSERT_TRUE(savePng(quadrantImage(16), assets_ + "/quad.png", true));
    Texture* texture = textureCache().addImage("quad.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getContentSize(), Size(16, 16));
    EXPECT_EQ(texture->image().pixel(0, 0), kQuadTopLeft);
    EXPECT_EQ(texture->image().pixel(15, 15), kQuadBottomRight);
    EXPECT_EQ(textureCache().addImage("quad.png"), texture);
    Sprite* sprite = Sprite::create("quad.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
}

TEST_F(TextureCacheTest, MissingOrCorruptPictureGivesAPlaceholderAndOneError) {
    {
        FILE* file = std::fopen((assets_ + "/broken.png").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a picture", file);
        std::fclose(file);
    }
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        Sprite* first = Sprite::create(name);
        Sprite* second = Sprite::create(name);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->getTexture()->isPlaceholder());
        EXPECT_EQ(first->getTexture(), second->getTexture());
        EXPECT_EQ(first->getContentSize(), Size(64, 64));
        EXPECT_EQ(first->getTexture()->image().pixel(0, 0), (Color4B{255, 0, 255, 255}));
        EXPECT_EQ(harness_.log().count(std::string("\"") + name + "\""), 1u);
    }
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_TRUE(harness_.log().contains("Invalid filename for sprite"));
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesNodesStillUse) {
    for (const char* name : {"a.png", "b.png"})
        ASSERT_TRUE(savePng(solidImage(4, 4, {1, 2, 3, 255}), assets_ + "/" + name, true));
    RefPtr<Sprite> sprite(Sprite::create("a.png"));
    textureCache().addImage("b.png");
    harness_.advanceFrames(1);  // the pool lets go of the creation references
    textureCache().removeUnusedTextures();
    EXPECT_NE(textureCache().getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(textureCache().getTextureForKey("b.png"), nullptr);
    textureCache().removeAllTextures();
    EXPECT_EQ(textureCache().size(), 0u);
    // The sprite still draws its picture.
    EXPECT_EQ(sprite->getTexture()->image().pixel(0, 0), (Color4B{1, 2, 3, 255}));
}

TEST_F(TextureCacheTest, SpriteTextureSwapShowsTheWholeNewPicture) {
    ASSERT_TRUE(savePng(solidImage(40, 20, {9, 9, 9, 255}), assets_ + "/wide.png", true));
    ASSERT_TRUE(savePng(solidImage(10, 30, {7, 7, 7, 255}), assets_ + "/tall.png", true));
    Sprite* sprite = Sprite::create("wide.png", Rect(0, 0, 10, 10));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setTexture("tall.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 30));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 10, 30));
}

}  // namespace
}  // namespace engine::rendertest
