// Every skeleton of the app package loads with its atlas and draws; a reader change that breaks one
// of the game's own files fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/harness/Harness.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonNode.h"

namespace engine {
namespace {

TEST(ShippedSkeletons, EveryPairLoadsAndShowsSomething) {
    testing::Harness harness;
    harness.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MAREVELLE_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const std::filesystem::path atlas = std::filesystem::path(entry.path()).replace_extension(".atlas");
        if (!std::filesystem::exists(atlas)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        SkeletonNode* node =
            SkeletonNode::createWithFile(entry.path().filename().string(), atlas.filename().string());
        ASSERT_TRUE(node->isLoaded());
        EXPECT_FALSE(node->getAnimations().empty());
        for (const auto& animation : node->getAnimations()) {
            ASSERT_NE(node->setAnimation(1, animation->name(), true), nullptr);
            node->update(animation->duration() / 2);
            SkeletonGeometry geometry;
            buildSkeletonGeometry(*node->getSkeleton(), Color4F{}, geometry);
            EXPECT_FALSE(geometry.vertices.empty()) << animation->name();
        }
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no skeleton in " << MAREVELLE_ASSETS_DIR;
    EXPECT_FALSE(harness.log().count("not applied"));  // the game's files use only what we apply
}

}  // namespace
}  // namespace engine
