#include <gtest/gtest.h>

#include <cstdio>

#include "StoryPlay.h"

namespace story_e2e {
namespace {

TEST(StoryEndToEnd, Debug) {
    StoryRun run;
    ASSERT_TRUE(run.launched());
    const bool done = run.autoplay();
    for (const std::string& line : run.traceFileLines()) {
        if (line.find("game") != std::string::npos || line.find("scene repl") != std::string::npos)
            std::printf("%s\n", line.c_str());
    }
    for (const auto& line : run.harness().log().lines()) {
        if (line.message.find("autoplay") != std::string::npos) std::printf("%s\n", line.message.c_str());
    }
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace story_e2e
#include "Brith_care.h"
#include "HintAnimation.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
namespace story_e2e {
namespace {
void dump(engine::Node* node, int depth) {
    if (!node->isVisible()) return;
    const engine::Rect b = node->getWorldBoundingBox();
    std::string tex;
    if (auto* s = dynamic_cast<engine::Sprite*>(node); s && s->getTexture()) tex = s->getTexture()->name();
    if (b.size.width > 0 && b.size.width < 900)
        std::printf("%*s%s %s op=%d box=(%.0f,%.0f)-(%.0f,%.0f) rot=%.0f\n", depth, "", typeid(*node).name(),
                    tex.c_str(), node->getOpacity(), b.getMinX(), b.getMinY(), b.getMaxX(), b.getMaxY(),
                    node->getRotation());
    for (auto* c : node->getChildren()) dump(c, depth + 1);
}
TEST(StoryEndToEnd, DumpBirthCare) {
    StoryRun run;
    run.harness().runScene(Brith_care::createScene());
    run.harness().advance(3);
    dump(run.engine().sceneManager().getRunningScene(), 0);
}
}  // namespace
}  // namespace story_e2e
