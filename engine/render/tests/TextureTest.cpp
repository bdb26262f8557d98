// Pictures, textures and the texture cache, with no window and drawing off.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "RenderTestScene.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

namespace engine::rendertest {
namespace {

// Each test gets its own harness and an assets directory set as the search path, so a bare name
// such as "quad.png" resolves to a file the test has just written there.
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

// Asking for the same name twice must give the same pointer, which shows that the second call came
// from the cache. Pixel (0, 0) is red and (15, 15) yellow, so rows count down from the top of the
// picture.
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

// Two ways to fail, a file that was never written and one whose bytes are no picture, must end the
// same way: a usable sprite with a 64 x 64 magenta placeholder instead of null.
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
        // The placeholder is shared under the failed name, so the second sprite does not start a
        // new load.
        EXPECT_EQ(first->getTexture(), second->getTexture());
        EXPECT_EQ(first->getContentSize(), Size(64, 64));
        EXPECT_EQ(first->getTexture()->image().pixel(0, 0), (Color4B{255, 0, 255, 255}));
        // Two sprites have asked for the name by now; a second failed load that logged again would
        // raise the count to 2.
        EXPECT_EQ(harness_.log().count(std::string("\"") + name + "\""), 1u);
    }
    // An empty name is a caller's mistake and not a failed load, so it gives no sprite at all.
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_TRUE(harness_.log().contains("Invalid filename for sprite"));
}

// At four bytes a pixel this picture would decode to 20000 * 20000 * 4 bytes, 1.6 GB, so the
// refusal has to come before any pixel memory is taken.
TEST_F(TextureCacheTest, APictureLargerThanTheTextureLimitIsRefusedFromItsHeaderWithAPlaceholder) {
    std::filesystem::copy_file(RENDER_FIXTURES "/huge_20000x20000.png", assets_ + "/huge.png");
    Sprite* sprite = Sprite::create("huge.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
    EXPECT_EQ(harness_.log().count("\"huge.png\""), 1u);
    EXPECT_EQ(harness_.log().count("20000 x 20000 pixels, larger than the 4096 x 4096 limit"), 1u);
}

// Takes ints so that character literals and hex values can stand in one list; each is narrowed to
// a byte.
std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
    return std::vector<uint8_t>(values.begin(), values.end());
}

// The first 24 bytes of a PNG: the signature, the length and type of the IHDR chunk, then width
// and height. It stops there, so a reader can learn the size but finds no pixels.
std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes =
        bytesOf({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    // PNG numbers are big-endian, so the highest byte goes first: 4097 becomes 0, 0, 0x10, 0x01.
    for (const uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(side >> shift));
    return bytes;
}

// One row of the header test. `size` is what readImageSize must return, width first, and nullopt
// where no size can be read. `refusedForSize` tells whether the decoding error must speak of the
// limit, and `otherReason` is text the error must contain where a row gives one.
struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<std::pair<int, int>> size;
    bool refusedForSize;
    const char* otherReason = "";
};

std::vector<uint8_t> textBytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(ImageHeader, TheSizeComesFromTheHeaderAndAnythingPastTheLimitOrOfAnotherFormatIsRefusedBeforeDecoding) {
    // A JPEG with one application segment before its start-of-frame (height 300, width 5000).
    const std::vector<uint8_t> jpeg = bytesOf(
        {0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc0, 0, 11, 8, 0x01, 0x2c, 0x13, 0x88, 3, 0, 0, 0});
    // The limit holds for each side, so 4097 x 1 is refused though it has few pixels. A PNG side
    // past the int range is expected as 1 << 30, not as a negative number. GIF sizes are
    // little-endian: 0x20, 0x4e reads as 0x4e20, which is 20000. The TIFF row is little-endian too
    // ("II"), with its width as a 16-bit entry and its height, 5, as a 32-bit one.
    const std::vector<HeaderCase> cases = {
        {"png bomb", pngHeader(20000, 20000), std::pair{20000, 20000}, true},
        {"png one too wide", pngHeader(4097, 1), std::pair{4097, 1}, true},
        {"png one too high", pngHeader(1, 4097), std::pair{1, 4097}, true},
        {"png at the limit", pngHeader(4096, 4096), std::pair{4096, 4096}, false},
        {"png past the int range", pngHeader(0xffffffffu, 1), std::pair{1 << 30, 1}, true},
        {"gif", bytesOf({'G', 'I', 'F', '8', '9', 'a', 0x20, 0x4e, 0x01, 0x00}), std::pair{20000, 1}, true},
        {"jpeg", jpeg, std::pair{5000, 300}, true},
        // A small screen with a large first image: the decoder would make the image's size.
        {"gif image past its screen", bytesOf({'G', 'I', 'F',  '8', '9', 'a', 1, 0,    1,    0,    0,
                                               0,   0,   0x2c, 0,   0,   0,   0, 0x30, 0x75, 0x30, 0x75}),
         std::pair{30000, 30000}, true},
        // Stray bytes before the image block, which the decoder skips (found by the picture fuzzer).
        {"gif image after stray bytes",
         bytesOf({'G',  'I', 'F',  '8',  '9', 'a', 1, 0, 1, 0,    0,    0,    0,   '!',
                  0xf9, 0,   0x56, 0x40, ',', 0,   0, 0, 0, 0xff, 0xff, 0xff, 0xf7}),
         std::pair{0xffff, 0xf7ff}, true},
        {"tiff", bytesOf({'I', 'I',  '*',  0, 8, 0, 0, 0, 2, 0, 0, 1, 3, 0, 1, 0, 0,
                          0,   0x20, 0x4e, 0, 0, 1, 1, 4, 0, 1, 0, 0, 0, 5, 0, 0, 0}),
         std::pair{20000, 5}, true},
        {"cut short", bytesOf({0x89, 'P', 'N', 'G'}), std::nullopt, false},
        // Cut short inside a chunk: the decoder would read it over and over (found by the picture fuzzer).
        {"png cut short",
         [] {
             std::vector<uint8_t> bytes = pngHeader(3, 3);
             // Finishes the IHDR chunk with its last five fields and checksum, then opens a tRNS
             // chunk that declares 12 bytes but holds one, 0x78. The size is still readable, so
             // only the decoding may fail.
             const std::vector<uint8_t> rest =
                 bytesOf({8, 2, 0, 0, 1, 0xae, 0x4d, 0x12, 0x7e, 0, 0, 0, 12, 't', 'R', 'N', 'S', 0x78});
             bytes.insert(bytes.end(), rest.begin(), rest.end());
             return bytes;
         }(),
         std::pair{3, 3}, false, "a PNG cut short"},
        {"gif within the limit", bytesOf({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}),
         std::pair{1, 1}, false, "GIF pictures are not decoded"},
        {"jpeg within the limit", bytesOf({0xff, 0xd8, 0xff, 0xc0, 0, 11, 8, 0, 1, 0, 1, 1, 1, 0x11, 0}),
         std::pair{1, 1}, false, "JPEG pictures are not decoded"},
        {"not a picture", bytesOf({'h', 'e', 'l', 'l', 'o'}), std::nullopt, false,
         "not a PNG, JPEG, GIF or TIFF picture"},
        // Formats whose decoders would take memory for any size their few bytes declare.
        {"svg", textBytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50000\" height=\"50000\"/>"),
         std::nullopt, false, "not a PNG, JPEG, GIF or TIFF picture"},
        {"bmp", bytesOf({'B', 'M', 70, 0,    0,    0, 0, 0,    0,    0, 54, 0, 0, 0,  40,
                         0,   0,   0,  0x30, 0x75, 0, 0, 0x30, 0x75, 0, 0,  1, 0, 32, 0}),
         std::nullopt, false, "not a PNG, JPEG, GIF or TIFF picture"},
    };
    for (const HeaderCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readImageSize(row.bytes), row.size);
        std::string error;
        EXPECT_FALSE(decodeImage(row.bytes, &error));  // nothing here has pixels to decode
        // Checks both ways: a size refusal must name the limit, and a row within it must fail for
        // some other reason. The 4096 x 4096 row relies on this, as it fails too, but only for
        // want of pixels.
        EXPECT_EQ(error.find("limit") != std::string::npos, row.refusedForSize) << error;
        EXPECT_NE(error.find(row.otherReason), std::string::npos) << error;
    }
}

// Two textures differ only in who holds them: a sprite keeps a.png, while nothing but the cache
// keeps b.png once the frame has passed.
TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesNodesStillUse) {
    for (const char* name : {"a.png", "b.png"})
        ASSERT_TRUE(savePng(solidImage(4, 4, {1, 2, 3, 255}), assets_ + "/" + name, true));
    // The RefPtr adds a reference of the test's own; without it the sprite would go with the pool
    // in the next frame and a.png would be unused as well.
    RefPtr<Sprite> sprite(Sprite::create("a.png"));
    textureCache().addImage("b.png");
    harness_.advanceFrames(1);  // the pool lets go of the creation references
    textureCache().removeUnusedTextures();
    EXPECT_NE(textureCache().getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(textureCache().getTextureForKey("b.png"), nullptr);
    // Unlike the call above, this empties the cache even of textures in use. The sprite's own
    // reference must keep its texture alive.
    textureCache().removeAllTextures();
    EXPECT_EQ(textureCache().size(), 0u);
    // The sprite still draws its picture.
    EXPECT_EQ(sprite->getTexture()->image().pixel(0, 0), (Color4B{1, 2, 3, 255}));
}

// The sprite starts with a 10 x 10 part of a 40 x 20 picture. Keeping that rectangle after the
// swap would show only a third of the 10 x 30 picture, so both the size and the texture rectangle
// must follow the new one.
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
