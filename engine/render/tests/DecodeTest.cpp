// Pictures decoded on the workers: sizes before pixels, the same pixels as a decode in place, one error
// line for a picture that fails late, and a clean end with decodes still queued; pictures left to their
// first read: decoded once, when drawn or read, and damage reported as they load where the file shows
// it; and every PNG colour type decoding to the same straight RGBA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RenderFixture.h"
#include "RenderTestScene.h"
#include "engine/scene/Layer.h"

namespace engine::rendertest {
namespace {

// A view, not a copy: the string must outlive the span, so a temporary string is good only within
// the same expression.
std::span<const uint8_t> bytesOf(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

class DecodeTest : public RenderFixture {
protected:
    // Saves the picture as an asset and gives its file's bytes.
    std::string writeAsset(const std::string& name, const Image& image) {
        writePicture(name, image);
        // Read back through the engine's own file lookup, so a test decodes the same bytes that
        // the texture cache will load. A file that cannot be read gives an empty string.
        return harness_.engine().files().readFile(name).value_or("");
    }
};

TEST_F(DecodeTest, ATextureKnowsItsSizeBeforeItsPixelsAndWaitingDecodesThemInPlace) {
    const std::string bytes = writeAsset("quad.png", quadrantImage(16));
    // A decode that no worker will ever begin: only a read of the pixels can run it.
    auto pending = std::make_shared<PendingImage>(bytes, 16, 16);
    // The size is passed in beside the pending decode, which is how the sprite can be laid out
    // before a pixel exists.
    Texture* texture = Texture::createDecoding(pending, 16, 16, "quad.png");
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({1, 1});
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_EQ(sprite->getBoundingBox(), Rect(-16, -16, 16, 16));
    EXPECT_FALSE(pending->ended()) << "the sizes waited for the pixels";
    // The frame's draw is the first to need the pixels.
    Scene* scene = Scene::create();
    // Anchored at its top right corner and scaled by 4, the 16-pixel picture covers x 436 to 500
    // and y 336 to 400. The points read below, (452, 384) and (484, 352), are the centres of its
    // top left and bottom right quadrants, clear of the filtered edges.
    sprite->setPosition({500, 400});
    sprite->setScale(4);
    scene->addChild(sprite);
    harness_.runScene(scene);
    advanceFrames(1);
    EXPECT_TRUE(pending->ended());
    EXPECT_TRUE(colorNear(pixelAt({500 - 48, 400 - 16}), kQuadTopLeft));
    EXPECT_TRUE(colorNear(pixelAt({500 - 16, 400 - 48}), kQuadBottomRight));
    EXPECT_EQ(texture->image().pixels, decodeImage(bytesOf(bytes))->pixels);
    EXPECT_FALSE(texture->isPlaceholder());
}

TEST_F(DecodeTest, PicturesFromFilesHaveTheirSizeAtOnceAndThePixelsOfADecodeInPlace) {
    struct Row {
        const char* name;
        Image image;
    };
    // The sizes include a single pixel and an odd width. The translucent rows matter for the
    // premultiplied comparison, since an opaque picture would come out the same either way.
    const std::vector<Row> rows = {
        {"quad.png", quadrantImage(64)},
        {"dot.png", solidImage(1, 1, {1, 2, 3, 4})},
        {"wide.png", quadrantImage(300)},
        {"strip.png", solidImage(333, 7, {200, 100, 50, 128})},
    };
    std::vector<std::string> files;
    for (const Row& row : rows) files.push_back(writeAsset(row.name, row.image));
    std::vector<Texture*> textures;
    // All the textures are asked for before the pixels of one are compared, so several decodes can
    // be under way together and a mix-up between them would show.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        textures.push_back(textureCache().addImage(row.name));
        EXPECT_EQ(textures.back()->getContentSize(), Size(row.image.width, row.image.height));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const std::optional<Image> direct = decodeImage(bytesOf(files[i]));
        ASSERT_TRUE(direct);
        EXPECT_EQ(textures[i]->image().pixels, direct->pixels);
        EXPECT_EQ(textures[i]->premultipliedVariant()->image().pixels, direct->premultiplied().pixels);
    }
    advanceFrames(1);
    EXPECT_EQ(harness_.log().count("texture:"), 0u);
}

TEST_F(DecodeTest, APictureThatFailsAfterASoundHeaderLogsOnceAndKeepsItsSizeWithThePlaceholder) {
    // The bytes of a sound picture, from which the damaged one is cut.
    const std::string whole = writeAsset("whole.png", quadrantImage(40));
    // The signature and the header chunk, then the data cut short.
    writeFile("cut.png", whole.substr(0, 53));
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "pixels read in the frame" : "left to the frame's end");
        // The second pass must load the file again; a texture still cached from the first would
        // already have reported its failure.
        textureCache().removeAllTextures();
        // The log runs on across both passes, so each pass counts from here.
        const size_t before = harness_.log().count("\"cut.png\"");
        // The sprite is in no scene, so this reference is what holds it across the frames.
        RefPtr<Sprite> sprite(Sprite::create("cut.png"));
        ASSERT_NE(sprite.get(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
        if (readFirst) {
            // Asking whether it is a placeholder waits for the decode, so the error line is
            // already there before the frame runs.
            EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
            EXPECT_EQ(harness_.log().count("\"cut.png\""), before + 1);
        }
        advanceFrames(1);
        EXPECT_EQ(harness_.log().count("\"cut.png\" ("), before + 1);
        // The failed texture stays in the cache and is handed out again; loading the file anew
        // would log a second line.
        EXPECT_EQ(Sprite::create("cut.png")->getTexture(), sprite->getTexture());
        advanceFrames(1);
        EXPECT_EQ(harness_.log().count("\"cut.png\""), before + 1);
        const Texture* texture = sprite->getTexture();
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->getContentSize(), Size(40, 40));
        EXPECT_EQ(texture->image().pixel(0, 0), (Color4B{255, 0, 255, 255}));
        EXPECT_EQ(texture->image().pixel(39, 39), Image::placeholder().pixel(39, 39));
    }
    EXPECT_EQ(harness_.log().count("showing a placeholder"), 2u);
}

// Pictures left to their first read, as a run that draws few of its frames loads them.
class DecodeWhenReadTest : public DecodeTest {
protected:
    // The base fixture is complete by now and no test has added a picture yet, so the setting
    // holds for all that a test loads.
    DecodeWhenReadTest() { textureCache().setDecodeAhead(false); }
};

TEST_F(DecodeWhenReadTest, APictureIsDecodedOnceByTheFirstFrameThatDrawsItOrReadOfItsPixelsAndNeverElse) {
    writeAsset("quad.png", quadrantImage(16));
    const std::string unseenBytes = writeAsset("unseen.png", solidImage(8, 4, {9, 8, 7, 255}));
    // The count belongs to the class, not to this harness, so earlier tests may have raised it;
    // only differences from here mean something.
    const uint64_t before = PendingImage::decodesRun();
    SceneManager& scenes = harness_.engine().sceneManager();
    // Frames still run while drawing is off, which separates updating a scene from needing its
    // pixels.
    scenes.setDrawingEnabled(false);
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("quad.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({1, 1});
    sprite->setPosition({500, 400});
    sprite->setScale(4);
    scene->addChild(sprite);
    Texture* unseen = textureCache().addImage("unseen.png");
    harness_.runScene(scene);
    advanceFrames(3);
    EXPECT_EQ(PendingImage::decodesRun(), before) << "frames that draw nothing decoded a picture";
    // Unlike isPlaceholder(), this question leaves the picture undecoded, so it can be asked
    // without disturbing the count.
    EXPECT_TRUE(sprite->getTexture()->awaitsDecode());
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_EQ(unseen->getContentSize(), Size(8, 4));

    scenes.setDrawingEnabled(true);
    advanceFrames(3);
    EXPECT_EQ(PendingImage::decodesRun(), before + 1) << "the drawn picture, once";
    EXPECT_TRUE(colorNear(pixelAt({500 - 48, 400 - 16}), kQuadTopLeft));
    EXPECT_TRUE(colorNear(pixelAt({500 - 16, 400 - 48}), kQuadBottomRight));
    EXPECT_TRUE(unseen->awaitsDecode());
    // Whether a picture failed is known only once it has been decoded, so this call runs the
    // decode and the read of the pixels below finds it done.
    EXPECT_FALSE(unseen->isPlaceholder()) << "asking decodes it";
    EXPECT_EQ(unseen->image().pixels, decodeImage(bytesOf(unseenBytes))->pixels);
    // One for the drawn picture and one for the unseen. The direct decodeImage() used for the
    // comparison does not go through a PendingImage and is not counted.
    EXPECT_EQ(PendingImage::decodesRun(), before + 2);
    EXPECT_EQ(harness_.log().count("texture:"), 0u);
}

// The CRC of a PNG chunk's type and data, bit by bit.
uint32_t chunkCrc(std::string_view typeAndData) {
    // The register starts as all ones and is inverted at the end, and bits are taken lowest first,
    // which is why the polynomial appears in its reversed form, 0xedb88320. The chunk's length is
    // not part of the sum.
    uint32_t c = 0xffffffffu;
    for (const unsigned char byte : typeAndData) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// PNG stores integers with the highest byte first: 4 becomes 00 00 00 04. The string is built from
// four separate chars, so zero bytes are kept.
std::string big32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Each damaged file differs from the whole one in one respect, which decides when it can be
// noticed: a missing end or a wrong CRC shows by walking the chunks, while bad data under a right
// CRC shows only when it is decompressed.
TEST_F(DecodeWhenReadTest, ADamagedPictureIsReportedAsItLoadsAndOneWhoseDataAloneIsBadWhenFirstRead) {
    const std::string whole = writeAsset("whole.png", quadrantImage(40));
    const size_t idat = whole.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk's length is the four bytes before its type, highest first: 00 00 01 2c gives 300.
    size_t idatLength = 0;
    for (size_t i = idat - 4; i < idat; ++i)
        idatLength = idatLength << 8 | static_cast<unsigned char>(whole[i]);
    // One bit in the middle of the data changes and the stored CRC stays, so the two no longer
    // agree.
    std::string flipped = whole;
    flipped[idat + 4 + idatLength / 2] ^= 0x10;
    // Bytes of 0xff cannot begin a zlib stream, whose first byte must name method 8 in its low
    // four bits. The length stays the same, so the chunks after it keep their places.
    std::string garbled = whole;
    garbled.replace(idat + 4, idatLength, std::string(idatLength, '\xff'));
    // The CRC is made anew over type and data, 4 + idatLength bytes from the type on; without this
    // the file would be caught at load like the flipped one.
    garbled.replace(idat + 4 + idatLength, 4, big32(chunkCrc(garbled.substr(idat, 4 + idatLength))));
    // An ancillary chunk with a wrong CRC, which the decoder drops.
    std::string ancillary = whole;
    // Offset 33 is just past the signature and the header chunk (8 + 25). The explicit length 8
    // keeps the text after the zero byte: four bytes of type and four of data, as the length field
    // says. The lower-case first letter of the type marks the chunk as one a decoder may do
    // without.
    ancillary.insert(33, big32(4) + std::string("tEXta\0bc", 8) + big32(0));
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;  // in the line; null: none
        // Whether the line is expected before the pixels are read.
        bool atLoad;
    };
    const Case cases[] = {
        {"cut.png", whole.substr(0, whole.size() / 2), "a PNG cut short (no whole IEND)", true},
        {"flipped.png", flipped, "the CRC of its IDAT chunk does not match", true},
        {"garbled.png", garbled, "", false},
        {"ancillary.png", ancillary, nullptr, false},
    };
    const std::optional<Image> intact = decodeImage(bytesOf(whole));
    ASSERT_TRUE(intact);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, c.bytes);
        // The start of the expected line. An empty reason stops the match after the opening
        // bracket, so it accepts whatever the decoder says; a null one looks for the same text and
        // expects none.
        const std::string named = std::string("\"") + c.file + "\" (" + (c.reason ? c.reason : "");
        Texture* texture = textureCache().addImage(c.file);
        EXPECT_EQ(texture->getContentSize(), Size(40, 40));
        EXPECT_EQ(harness_.log().count(named), c.atLoad ? 1u : 0u) << "as it loads";
        advanceFrames(1);
        // The first read of the pixels, and so the moment when the garbled file must fail.
        const Image& pixels = texture->image();
        EXPECT_EQ(harness_.log().count(named), c.reason ? 1u : 0u) << "once read";
        EXPECT_EQ(texture->isPlaceholder(), c.reason != nullptr);
        EXPECT_EQ(texture->getContentSize(), Size(40, 40));
        if (c.reason) {
            EXPECT_EQ(pixels.pixel(0, 0), (Color4B{255, 0, 255, 255}));
        } else {
            EXPECT_EQ(pixels.pixels, intact->pixels);
        }
        advanceFrames(1);
        EXPECT_EQ(harness_.log().count(named), c.reason ? 1u : 0u) << "reported once";
    }
}

// Two-pixel PNGs of each colour type (fixtures/colour_types): pictures that decode to RGBA are copied,
// the others converted, and a palette's or a colour key's transparency must come through either way.
TEST(PictureColourTypesTest, EveryPngColourTypeDecodesToStraightRgba) {
    struct Case {
        const char* file;
        Color4B left, right;
    };
    // The values are straight, not premultiplied: the half-transparent red of palette_alpha.png
    // stays 255, and the keyed pixel of rgb_key.png keeps its colour under alpha 0. Grey comes out
    // as three equal channels, and 16-bit samples as 8-bit ones.
    const Case cases[] = {
        {"rgba.png", {1, 2, 3, 4}, {250, 128, 0, 255}},
        {"rgba16.png", {0x12, 0x56, 0x9a, 0xff}, {0xff, 0x00, 0x80, 0x40}},
        {"rgb.png", {10, 20, 30, 255}, {200, 100, 50, 255}},
        {"rgb_key.png", {10, 20, 30, 0}, {200, 100, 50, 255}},
        {"palette.png", {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"palette_alpha.png", {255, 0, 0, 128}, {0, 0, 255, 255}},
        {"grey.png", {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"grey_alpha.png", {50, 50, 50, 255}, {200, 200, 200, 64}},
    };
    auto same = [](Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(RENDER_FIXTURES "/colour_types/") + c.file, std::ios::binary);
        // A fixture that cannot be opened gives no bytes, and the test then stops at the decode
        // with its error text.
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        const std::optional<Image> image = decodeImage(bytesOf(bytes), &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width, 2);
        ASSERT_EQ(image->height, 1);
        const Color4B left = image->pixel(0, 0), right = image->pixel(1, 0);
        // The plus turns each channel into an int, which prints as a number and not as a
        // character.
        EXPECT_TRUE(same(left, c.left)) << +left.r << " " << +left.g << " " << +left.b << " " << +left.a;
        EXPECT_TRUE(same(right, c.right))
            << +right.r << " " << +right.g << " " << +right.b << " " << +right.a;
    }
}

TEST(ImageDecoderTest, EveryPoolSizeGivesTheSamePixelsAndAPoolGoneLeavesItsQueueToTheWaiters) {
    testing::Harness harness;
    ASSERT_TRUE(savePng(quadrantImage(128), harness.dataDirectory() + "/quad.png", true));
    harness.engine().files().setSearchPaths({harness.dataDirectory()});
    const std::string bytes = harness.engine().files().readFile("quad.png").value_or("");
    const std::vector<uint8_t> expected = decodeImage(bytesOf(bytes))->pixels;
    for (const int workers : {0, 1, 4}) {
        SCOPED_TRACE(workers);
        std::vector<std::shared_ptr<PendingImage>> pending;
        {
            // The inner scope ends the decoder while the pictures in the outer list live on, which
            // is the case under test.
            ImageDecoder decoder(workers);
            EXPECT_EQ(decoder.workerCount(), workers);
            for (int i = 0; i < 24; ++i) pending.push_back(decoder.decode(bytes, 128, 128));
            if (workers == 0) {
                EXPECT_TRUE(pending.back()->ended()) << "no workers: decoded in place";
            }
            // Waits for one decode only, so that the decoder goes away with work behind it and
            // probably some still ahead.
            pending.front()->wait();
        }  // the rest may be queued, running or done as the workers are joined
        for (const auto& picture : pending) {
            // A picture that no worker began is decoded here, by the thread that waits for it.
            picture->wait();
            EXPECT_EQ(picture->error(), "");
            // A missing picture becomes an empty one, so it fails the comparison instead of being
            // read through an empty optional.
            EXPECT_EQ(picture->takeImage().value_or(Image{}).pixels, expected);
        }
    }
}

TEST(ImageDecoderTest, TheEnvironmentSetsThePoolSizeWithinItsBoundsAndAnythingElseLeavesTheMachinesCount) {
    // The machine's own count can be asked for only with the variable unset, whatever the run was
    // started with.
    ASSERT_EQ(unsetenv("ENGINE_DECODE_WORKERS"), 0);
    const int machines = ImageDecoder::defaultWorkerCount();
    const struct {
        const char* value;
        int workers;
    } cases[] = {{"0", 0},         {"1", 1},         {"4", 4},       {"5", machines},
                 {"-1", machines}, {"2x", machines}, {"", machines}, {"many", machines}};
    for (const auto& chosen : cases) {
        SCOPED_TRACE(chosen.value);
        ASSERT_EQ(setenv("ENGINE_DECODE_WORKERS", chosen.value, 1), 0);
        EXPECT_EQ(ImageDecoder::defaultWorkerCount(), chosen.workers);
    }
    // Set before the harness is built, so that the engine's own decoder is made with it.
    ASSERT_EQ(setenv("ENGINE_DECODE_WORKERS", "0", 1), 0);
    {
        testing::Harness harness;
        EXPECT_EQ(harness.engine().imageDecoder().workerCount(), 0);
    }
    // The environment is shared by the whole process; left set, it would give the tests that run
    // after this one no workers.
    ASSERT_EQ(unsetenv("ENGINE_DECODE_WORKERS"), 0);
}

TEST(ImageDecoderTest, AContextEndsCleanlyWithDecodesPendingAndItsTexturesStillHaveTheirPixels) {
    // Declared outside the inner scope so that the texture outlives the engine that loaded it.
    RefPtr<Texture> kept;
    {
        testing::Harness harness;
        harness.engine().files().setSearchPaths({harness.dataDirectory()});
        for (int i = 0; i < 16; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            ASSERT_TRUE(savePng(quadrantImage(256), harness.dataDirectory() + "/" + name, true));
            Texture* texture = textureCache().addImage(name);
            // The last one queued is the likeliest to be still undecoded when the harness ends.
            if (i == 15) kept = texture;
        }
    }
    // With no context left, the pixels below can come only from what the texture itself still
    // holds.
    ASSERT_EQ(Context::currentOrNull(), nullptr);
    EXPECT_EQ(kept->getContentSize(), Size(256, 256));
    EXPECT_EQ(kept->image().pixel(0, 0), kQuadTopLeft);
    EXPECT_EQ(kept->image().pixel(255, 255), kQuadBottomRight);
}

}  // namespace
}  // namespace engine::rendertest
