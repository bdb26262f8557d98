// The JSON reader: what it keeps of a file, the older and newer layouts, and malformed files.
#include <gtest/gtest.h>

#include <string>

#include "engine/harness/Harness.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

TEST(SkeletonJson, KeepsBonesSlotsSkinsEventsAndAnimationsInFileOrder) {
    auto data = skeleton_test::loadChain();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version(), "3.8.99");
    EXPECT_EQ(data->bones().size(), 4u);
    // parent is an index into bones(), so the third bone hangs from the second.
    EXPECT_EQ(data->bones()[2].parent, 1);
    // Asserted because the next lines index slots 1 and 2; a shorter list must stop the test here
    // instead of being read past its end.
    ASSERT_EQ(data->slots().size(), 3u);
    // Colours are kept as floats from 0 to 1: an alpha byte of 128 becomes 128 / 255, about 0.502.
    EXPECT_EQ(data->slots()[1].color.a, 128 / 255.0f);
    EXPECT_EQ(data->slots()[2].blend, SlotBlend::Additive);
    EXPECT_EQ(data->setupBounds(), Rect(-10, -5, 40, 30));
    EXPECT_EQ(data->pages(), (std::vector<std::string>{"chain.png", "chain2.png"}));
    ASSERT_NE(data->findEvent("step"), nullptr);
    EXPECT_EQ(data->findEvent("step")->intValue, 7);
    // Durations: the last key time over all timelines, events and draw order included.
    struct Expected {
        const char* name;
        float duration;
    };
    const Expected expected[] = {{"bend", 2}, {"move", 1}, {"blink", 0.5f}, {"order", 1}, {"face", 0.25f}};
    // The loop indexes both lists by i, so their lengths must agree first.
    ASSERT_EQ(data->animations().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(data->animations()[i]->name(), expected[i].name);
        EXPECT_FLOAT_EQ(data->animations()[i]->duration(), expected[i].duration);
    }
    // find takes a slot index and an attachment name. The cast gives null both for a missing entry
    // and for one of another attachment type, so a single check covers both.
    const auto* body = dynamic_cast<const RegionAttachment*>(data->defaultSkin()->find(0, "body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->region().page, 0);
    EXPECT_FLOAT_EQ(body->setup().width, 20);
}

TEST(SkeletonJson, OlderObjectSkinsAndNamedSkinsLookUpLikeNewerOnes) {
    const char* json = R"({"bones": [{"name": "root"}],
        "slots": [{"name": "hat", "bone": "root", "attachment": "hat"}],
        "skins": {
            "default": {"hat": {"hat": {"width": 2, "height": 2}, "cap": {"width": 1, "height": 1}}},
            "party": {"hat": {"hat": {"name": "party-hat", "width": 3, "height": 3}}}}})";
    // With a null atlas the regions need no match, so the file loads without pictures. The skins
    // are an object keyed by name, the older layout, and must come out as the same kind of list
    // that an array of skins gives.
    auto data = readSkeletonJson(json, "skins.json", nullptr, 1);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->skins().size(), 2u);
    Skeleton skeleton(data);
    EXPECT_EQ(skeleton.slots()[0].attachment()->name(), "hat");
    EXPECT_TRUE(skeleton.setSkin("party"));
    // Changing the skin replaces what the slot shows: the key is still hat, but the party skin has
    // its own attachment there, whose name field overrides the key.
    EXPECT_EQ(skeleton.slots()[0].attachment()->name(), "party-hat");
    EXPECT_TRUE(skeleton.setAttachment("hat", "cap"));  // falls back to the default skin
    EXPECT_EQ(skeleton.slots()[0].attachment()->name(), "cap");
    // A skin, an attachment and a slot that do not exist are each reported by false.
    EXPECT_FALSE(skeleton.setSkin("winter"));
    EXPECT_FALSE(skeleton.setAttachment("hat", "crown"));
    EXPECT_FALSE(skeleton.setAttachment("scarf", "cap"));
}

TEST(SkeletonJson, MeshesWeightedAndLinked) {
    const char* json =
        R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}, {"name": "tip", "parent": "root", "x": 10}],
        "slots": [{"name": "cloth", "bone": "root", "attachment": "cloth"}],
        "skins": [{"name": "default", "attachments": {"cloth": {
            "cloth": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0], "triangles": [0, 1, 2],
                      "vertices": [1, 0, 0, 0, 1, 2, 0, 1, 0, 0.5, 1, 1, 0, 0.5, 1, 1, 1, 1, 1], "hull": 3},
            "patch": {"type": "linkedmesh", "parent": "cloth", "skin": "default"}}}}],
        "animations": {"wave": {"deform": {"default": {"cloth": {"cloth": [
            {"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 4]}]}}}}}})";
    auto data = readSkeletonJson(json, "mesh.json", nullptr, 2);
    ASSERT_TRUE(data);
    const auto* cloth = dynamic_cast<const MeshAttachment*>(data->defaultSkin()->find(0, "cloth"));
    const auto* patch = dynamic_cast<const MeshAttachment*>(data->defaultSkin()->find(0, "patch"));
    ASSERT_TRUE(cloth && patch);
    // Each vertex in the file is a bone count followed by bone, x, y and weight for each bone. The
    // 19 numbers split as 1 + 4, 1 + 8 and 1 + 4, which gives three vertices with 1, 2 and 1
    // bones, matching the three uv pairs.
    EXPECT_TRUE(cloth->shape().weighted());
    EXPECT_EQ(cloth->shape().vertexCount(), 3u);
    EXPECT_EQ(cloth->shape().weightCounts, (std::vector<uint16_t>{1, 2, 1}));
    // Bone indices of all vertices laid end to end; weightCounts tells how many belong to each: 0,
    // then 0 and 1, then 1.
    EXPECT_EQ(cloth->shape().bones, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(cloth->shape().vertices[6], 2);  // scaled by 2
    // Compares addresses: a linked mesh uses the very shape of its parent, not an equal copy, and
    // its deformSource is that parent.
    EXPECT_EQ(&patch->shape(), &cloth->shape());
    EXPECT_EQ(patch->deformSource(), cloth);
    EXPECT_EQ(data->animations()[0]->duration(), 1);
}

TEST(SkeletonJson, ConstraintsAreReadAndWhatIsNotAppliedIsNamedOnceInTheLog) {
    // Must exist before the file is read, so that the reader's log line lands in the harness log.
    testing::Harness harness;
    const char* json = R"({"bones": [{"name": "a"}, {"name": "b", "parent": "a"}],
        "ik": [{"name": "reach", "bones": ["a", "b"], "target": "a", "bendPositive": false, "mix": 0.5}],
        "transform": [{"name": "t1", "bones": ["b"], "target": "a", "x": 2, "local": true}],
        "physics": [{"name": "p1"}],
        "animations": {"grab": {"ik": {"reach": [{"time": 3.5, "mix": 0}]}}}})";
    auto data = readSkeletonJson(json, "ik.json", nullptr, 2);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->findAnimation("grab")->duration(), 3.5f);
    ASSERT_EQ(data->ikConstraints().size(), 1u);
    EXPECT_EQ(data->ikConstraints()[0].bendDirection, -1);
    EXPECT_EQ(data->ikConstraints()[0].mix, 0.5f);
    ASSERT_EQ(data->transformConstraints().size(), 1u);
    EXPECT_EQ(data->transformConstraints()[0].offsetX, 4.0f);  // lengths take the load scale
    EXPECT_TRUE(data->transformConstraints()[0].local);
    EXPECT_EQ(data->notApplied(), "1 physics constraints");
    EXPECT_TRUE(harness.log().contains("ik.json: not applied: 1 physics constraints"));
    // A single line for the file: the ik and transform constraints are applied, so they must not
    // be listed beside the physics one.
    EXPECT_EQ(harness.log().count("ik.json"), 1u);
}

TEST(SkeletonJson, MalformedFilesFailWithTheFileAndThePlace) {
    // Nests 100000 arrays. A parser that recursed once per level could run out of stack; this
    // input has to reach the ordinary top level check instead.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string json;
        std::string message;
    };
    // Syntax errors carry a line and column, counted from 1: in {"bones": [} the stray brace is
    // character 12. Errors of meaning carry the path, with an index for arrays and a key for
    // objects, as in skins[0].s and skins.default.s. 1e999 overflows a double and fails in the
    // parser, while 1e300 fits a double but not a float and fails as a bone value.
    const Case cases[] = {
        {"", "bad.json: line 1, column 1: The document is empty."},
        {"{\"bones\": [}", "bad.json: line 1, column 12: Invalid value."},
        {deep, "bad.json: the top level is not an object"},
        {"[]", "bad.json: the top level is not an object"},
        {"{}", "bad.json: no 'bones'"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "bad.json: bones[0]: unknown parent bone 'b'"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bad.json: bones[1]: bone 'a' appears twice"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "bad.json: bones[0]: 'x' is not a finite number"},
        {R"({"bones": [{"name": "a", "x": 1e999}]})",
         "bad.json: line 1, column 31: Number too big to be stored in double."},
        {R"({"bones": [{"name": "a", "x": 1e300}]})", "bad.json: bones[0]: 'x' is not a finite number"},
        {R"({"bones": [{"name": "a", "transform": "sideways"}]})",
         "bad.json: bones[0]: unknown transform 'sideways'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})",
         "bad.json: slots[0]: unknown bone 'z'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "fffff"}]})",
         "bad.json: slots[0]: 'color' is not a colour \"RRGGBBAA\""},
        {R"({"bones": [{"name": "a"}], "skins": [{"name": "default", "attachments": {"s": {}}}]})",
         "bad.json: skins[0].s: unknown slot 's'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"r": {"type": "blob"}}}}})",
         "bad.json: skins.default.s.r: unknown attachment type 'blob'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0], "triangles": [0, 1, 0], "vertices": [0, 0]}}}}})",
         "bad.json: skins.default.s.m: triangle index out of range"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0], "triangles": [], "vertices": [1, 5, 0, 0, 1]}}}}})",
         "bad.json: skins.default.s.m: weighted vertex names an unknown bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"l": {"type": "linkedmesh", "parent": "m", "skin": "other"}}}}})",
         "bad.json: skins.default.s.l: unknown skin 'other'"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})",
         "bad.json: animations.x.bones.b: unknown bone 'b'"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"slots": {"s": {}}}}})",
         "bad.json: animations.x.slots.s: unknown slot 's'"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": -1}]}}}}})",
         "bad.json: animations.x.bones.a.rotate[0]: negative time"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 2}, {"time": 1}]}}}}})",
         "bad.json: animations.x.bones.a.rotate[1]: key times go backwards"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"curve": "wobbly"}, {"time": 1}]}}}}})",
         "bad.json: animations.x.bones.a.rotate[0]: unknown curve 'wobbly'"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"name": "boom"}]}}})",
         "bad.json: animations.x.events[0]: unknown event 'boom'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "animations": {"x": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 1}]}]}}})",
         "bad.json: animations.x.drawOrder[0]: draw order offset moves a slot out of the order"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"deform": {"winter": {}}}}})",
         "bad.json: animations.x.deform.winter: unknown skin 'winter'"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string error;
        // The cut to 80 characters keeps the 200000 brackets of the deep case out of a failure
        // report.
        EXPECT_EQ(readSkeletonJson(c.json, "bad.json", nullptr, 1, &error), nullptr) << c.json.substr(0, 80);
        EXPECT_EQ(error, c.message);
    }
}

TEST(SkeletonJson, UnknownRegionAndBadScaleFail) {
    const auto atlas = readAtlas(skeleton_test::kChainAtlas, "chain.atlas");
    std::string json = skeleton_test::kChainJson;
    // The 12 characters replaced are "eye": { "x" with the quotes, and the new text puts a path
    // before x. The path decides which region is looked up. If the fixture's spacing changes, find
    // gives npos and replace throws.
    json.replace(json.find("\"eye\": { \"x\""), 12, "\"eye\": { \"path\": \"iris\", \"x\"");
    std::string error;
    EXPECT_EQ(readSkeletonJson(json, "chain.json", &*atlas, 1, &error), nullptr);
    EXPECT_EQ(error, "chain.json: skins[0].eye.eye: unknown atlas region 'iris'");
    // The file and atlas are good here, so the scale of 0 alone causes the failure. error still
    // holds the previous message, which the reader has to replace.
    EXPECT_EQ(readSkeletonJson(skeleton_test::kChainJson, "chain.json", &*atlas, 0, &error), nullptr);
    EXPECT_EQ(error, "chain.json: scale must be a positive number");
}

}  // namespace
}  // namespace engine
