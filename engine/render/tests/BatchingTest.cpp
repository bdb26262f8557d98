// How the draw list gathers commands into batches: commands of one texture and blend join an earlier
// batch only when nothing drawn in between overlaps them; a blend change always splits.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/render/Render.h"
#include "engine/scene/DrawList.h"

namespace engine {
namespace {

// One quad to add. Its place in the case's list is its number, which ExpectedBatch::quads uses, so
// inserting a quad in the middle of a case renumbers the ones after it.
struct Quad {
    int texture;  // index into the test's textures
    BlendFunc blend;
    Rect rect;
    float z = 0;
};

// A batch as the test names it: the texture, the blend and its quads in drawing order.
struct ExpectedBatch {
    int texture;
    BlendFunc blend;
    std::vector<int> quads;
};

// Batches are compared one by one in drawing order. The name becomes part of the test's name, so
// two names may not differ in punctuation alone.
struct BatchCase {
    const char* name;
    std::vector<Quad> quads;
    std::vector<ExpectedBatch> batches;
};

constexpr BlendFunc kAlpha = BlendFunc::ALPHA;
constexpr BlendFunc kAdd = BlendFunc::ADDITIVE;
// Ordered comparisons with a NaN are false, so a check that only looks for contact would take such
// a box for one that meets nothing; the cases that use it expect the opposite.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The texture's v is 1 on the lower edge and 0 on the upper. The z goes to the list apart from the
// corners: it orders the quad and moves nothing.
void addBox(DrawList& list, const Texture* texture, BlendFunc blend, const Rect& r, float z) {
    const Vertex corners[4] = {{{r.getMinX(), r.getMinY()}, {0, 1}, {255, 255, 255, 255}},
                               {{r.getMaxX(), r.getMinY()}, {1, 1}, {255, 255, 255, 255}},
                               {{r.getMinX(), r.getMaxY()}, {0, 0}, {255, 255, 255, 255}},
                               {{r.getMaxX(), r.getMaxY()}, {1, 0}, {255, 255, 255, 255}}};
    list.addQuad(texture, blend, corners, z);
}

// 40 x 40 boxes on a row, 60 points apart: far enough never to meet.
Rect box(int column) {
    return {60.0f * static_cast<float>(column), 0, 40, 40};
}

// With box(0) at x 0 to 40 and box(1) at 60 to 100, a quad at x 70 overlaps the second and one at
// x 100 only shares its edge; neither may move ahead of it. In the z case quad 0 has z 1 and is
// drawn last, right after quad 2 of the same texture, which gives the order {2, 0}.
const BatchCase kCases[] = {
    {"apart: the third joins the first",
     {{0, kAlpha, box(0)}, {1, kAlpha, box(1)}, {0, kAlpha, box(2)}},
     {{0, kAlpha, {0, 2}}, {1, kAlpha, {1}}}},
    {"overlapping the one between: stays after it",
     {{0, kAlpha, box(0)}, {1, kAlpha, box(1)}, {0, kAlpha, {70, 10, 40, 40}}},
     {{0, kAlpha, {0}}, {1, kAlpha, {1}}, {0, kAlpha, {2}}}},
    {"touching the one between counts as overlapping",
     {{0, kAlpha, box(0)}, {1, kAlpha, box(1)}, {0, kAlpha, {100, 0, 40, 40}}},
     {{0, kAlpha, {0}}, {1, kAlpha, {1}}, {0, kAlpha, {2}}}},
    {"cannot pass an overlapping batch even when a nearer one is apart",
     {{0, kAlpha, box(0)}, {1, kAlpha, box(1)}, {2, kAlpha, box(3)}, {0, kAlpha, {70, 10, 40, 40}}},
     {{0, kAlpha, {0}}, {1, kAlpha, {1}}, {2, kAlpha, {2}}, {0, kAlpha, {3}}}},
    {"a blend change on one texture splits the batch",
     {{0, kAlpha, box(0)}, {0, kAdd, box(0)}, {0, kAlpha, box(0)}},
     {{0, kAlpha, {0}}, {0, kAdd, {1}}, {0, kAlpha, {2}}}},
    {"apart, the blends gather too",
     {{0, kAlpha, box(0)}, {0, kAdd, box(1)}, {0, kAlpha, box(2)}, {0, kAdd, box(3)}},
     {{0, kAlpha, {0, 2}}, {0, kAdd, {1, 3}}}},
    {"global z first, then the gathering",
     {{0, kAlpha, box(0), 1}, {1, kAlpha, {10, 10, 40, 40}, 0}, {0, kAlpha, box(2), 0}},
     {{1, kAlpha, {1}}, {0, kAlpha, {2, 0}}}},
    {"a quad with a point not a number meets everything",
     {{0, kAlpha, box(0)}, {1, kAlpha, {kNaN, 0, 40, 40}}, {0, kAlpha, box(2)}},
     {{0, kAlpha, {0}}, {1, kAlpha, {1}}, {0, kAlpha, {2}}}},
};

class Batching : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batching, GathersOnlyWhatNoPixelCanTellApart) {
    testing::Harness harness;
    Texture* textures[3] = {Texture::createWithImage(Image::blank(4, 4)),
                            Texture::createWithImage(Image::blank(4, 4)),
                            Texture::createWithImage(Image::blank(4, 4))};
    DrawList list;
    for (const Quad& quad : GetParam().quads) {
        addBox(list, textures[quad.texture], quad.blend, quad.rect, quad.z);
    }
    // Batches are read only after this: a quad added last can still belong first by its z.
    list.finish();
    const std::vector<ExpectedBatch>& expected = GetParam().batches;
    ASSERT_EQ(list.batches().size(), expected.size());
    for (size_t b = 0; b < expected.size(); ++b) {
        SCOPED_TRACE(b);
        const DrawBatch& batch = list.batches()[b];
        EXPECT_EQ(batch.texture, textures[expected[b].texture]);
        EXPECT_EQ(batch.blend, expected[b].blend);
        // Each quad is four vertices and six indices, so an index names its quad.
        std::vector<int> quads;
        // The batches share one index list and each covers a run of it. Vertices keep the order of
        // adding even when z reorders the drawing, so an index value of 8 means quad 2, the third
        // added.
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 6)
            quads.push_back(static_cast<int>(list.indices()[i] / 4));
        EXPECT_EQ(quads, expected[b].quads);
    }
}

INSTANTIATE_TEST_SUITE_P(DrawList, Batching, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             std::string name;
                             // Test names take only letters, digits and underscores: "apart: the
                             // third" becomes "apart__the_third". The cast is needed because
                             // isalnum is undefined for a negative char.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

struct ShowCase {
    Rect rect;
    bool shows;
};

// The frame is 1024 x 768. A box at x -40 ends exactly at 0 and one at x 1024 starts at the far
// edge: touching the frame does not count as showing, unlike touching in the overlap cases above.
// The box from -5000 to 5000 shows though none of its corners lies inside, and a NaN must answer
// true because it cannot be told to be outside.
TEST(DrawBatchBounds, OnlyABatchWhollyOutsideTheFrameOrFlatIsSeenToShowNothing) {
    testing::Harness harness;
    Texture* texture = Texture::createWithImage(Image::blank(4, 4));
    const ShowCase cases[] = {
        {{100, 100, 40, 40}, true},  {{-30, -30, 40, 40}, true},   {{1000, 700, 40, 40}, true},
        {{-40, 100, 40, 40}, false}, {{1024, 100, 40, 40}, false}, {{100, -40, 40, 40}, false},
        {{100, 768, 40, 40}, false}, {{5000, 5000, 8, 8}, false},  {{100, 100, 0, 40}, false},
        {{100, 100, 40, 0}, false},  {{kNaN, 100, 40, 40}, true},  {{-5000, -5000, 10000, 10000}, true},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rect.origin.x) + ", " +
                     ::testing::PrintToString(c.rect.origin.y));
        DrawList list;
        addBox(list, texture, kAlpha, c.rect, 0);
        list.finish();
        ASSERT_EQ(list.batches().size(), 1u);
        EXPECT_EQ(list.batches()[0].mayShowIn({1024, 768}), c.shows);
    }
}

}  // namespace
}  // namespace engine
