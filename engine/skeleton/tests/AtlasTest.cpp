// The text atlas: pages, regions, rotation, whitespace, the newer layout and malformed files.
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

TEST(Atlas, ReadsPagesAndRegions) {
    const auto atlas = readAtlas(skeleton_test::kChainAtlas, "chain.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 2u);
    // The fixture text opens with a line break, so this also holds the reader to skipping blank
    // lines ahead of the first page name.
    EXPECT_EQ(atlas->pages()[0].picture, "chain.png");
    EXPECT_EQ(atlas->pages()[0].width, 64);
    EXPECT_EQ(atlas->pages()[0].minFilter, "Linear");
    EXPECT_EQ(atlas->pages()[1].width, 0);  // no size line
    ASSERT_EQ(atlas->regions().size(), 3u);
    const AtlasRegion* eye = atlas->findRegion("eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(eye->rotated);
    EXPECT_EQ(eye->x, 30);
    // Width and height stay as the file's size line gives them, 4 by 6, even though the region is
    // stored turned; swapping them is left to placement().
    EXPECT_EQ(eye->width, 4);
    EXPECT_EQ(eye->height, 6);
    // A region's page is an index into pages(): the blank line before "chain2.png" in the fixture
    // begins page 1.
    EXPECT_EQ(atlas->findRegion("glow")->page, 1);
    EXPECT_EQ(atlas->findRegion("Glow"), nullptr);
}

TEST(Atlas, RotatedRegionCoversTurnedPixelsAndMapsItsCorners) {
    const auto atlas = readAtlas(skeleton_test::kChainAtlas, "chain.atlas");
    const RegionPlacement p = atlas->findRegion("eye")->placement(atlas->pages()[0]);
    // A 4 x 6 picture stored turned: 6 wide and 4 high in the page, from (30, 2).
    EXPECT_FLOAT_EQ(p.u, 30 / 64.0f);
    // The turn swaps the sides, so the right edge is x plus the height, 30 + 6 = 36, and the
    // bottom edge is y plus the width, 2 + 4 = 6.
    EXPECT_FLOAT_EQ(p.u2, 36 / 64.0f);
    EXPECT_FLOAT_EQ(p.v, 2 / 32.0f);
    EXPECT_FLOAT_EQ(p.v2, 6 / 32.0f);
    // Turned counter-clockwise: the picture's top-left corner is the page rectangle's bottom-left one,
    // its top-right corner the page's top-left one.
    EXPECT_EQ(p.pageUv(0, 0), Vec2(p.u, p.v2));
    EXPECT_EQ(p.pageUv(1, 0), Vec2(p.u, p.v));
    EXPECT_EQ(p.pageUv(1, 1), Vec2(p.u2, p.v));
    const RegionPlacement glow = atlas->findRegion("glow")->placement(atlas->pages()[1]);
    // This page has no size to divide by, so the uvs stay in pixels: x 0 plus width 8 gives u2 =
    // 8.
    EXPECT_TRUE(glow.pixelUvs);
    EXPECT_FLOAT_EQ(glow.u2, 8);
}

TEST(Atlas, ReadsTheNewerLayout) {
    // Here bounds packs x, y, width and height into one line, and offsets holds the offset pair
    // followed by the original size.
    const char* text =
        "page.png\nsize:128,64\nfilter:Linear,Linear\npma:true\n"
        "arm\nbounds:10,20,30,40\noffsets:1,2,32,44\nrotate:90\n"
        "leg\nbounds:0,0,5,5\n";
    const auto atlas = readAtlas(text, "new.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->pages()[0].premultipliedAlpha);
    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->y, 20);
    EXPECT_EQ(arm->height, 40);
    EXPECT_EQ(arm->offsetY, 2);
    EXPECT_EQ(arm->originalWidth, 32);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(atlas->findRegion("leg")->originalWidth, 5);  // no offsets: the packed size
}

TEST(Atlas, MalformedTextFailsWithTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lines count from 1, and a fault found only when the text ends, such as a region without a
    // size, is reported at the last line read. The final case has a width too big for a 32-bit
    // int, which must be refused, not wrapped.
    const Case cases[] = {
        {"", "bad.atlas: line 0: no page"},
        {"\n\n   \n", "bad.atlas: line 3: no page"},
        {"p.png\nsize: 10\n", "bad.atlas: line 2: bad page size"},
        {"p.png\nsize: 10,-1\n", "bad.atlas: line 2: bad page size"},
        {"p.png\nr\n  xy: 1, x\n  size: 1,1\n", "bad.atlas: line 3: bad xy"},
        {"p.png\nr\n  xy: 1, 1\n", "bad.atlas: line 3: region 'r' has no size"},
        {"p.png\nr\n  rotate: 45\n  size: 1,1\n", "bad.atlas: line 3: unsupported rotate value '45'"},
        {"p.png\nr\n  size: 99999999999,1\n", "bad.atlas: line 3: bad region size"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(readAtlas(c.text, "bad.atlas", &error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
}

TEST(Atlas, WindowsLineEndsAndMissingBlankLines) {
    // A carriage return left on a line would become part of the name, and the lookup of "r" below
    // would find nothing.
    const auto atlas = readAtlas("a.png\r\nsize: 4,4\r\nr\r\n  xy: 0, 0\r\n  size: 2, 2\r\n", "crlf.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->findRegion("r")->width, 2);
    EXPECT_EQ(atlas->pages()[0].picture, "a.png");
}

}  // namespace
}  // namespace engine
