// What belongs to one engine context: the application, the skeleton data, the names the game hands
// over; and what happens when there is no context at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/director/Application.h"
#include "engine/harness/Harness.h"
#include "engine/skeleton/SkeletonLoader.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

class IdleApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// No harness may be alive here: with a current context, context() would return normally and the
// expected death would not happen.
TEST(ContextDeathTest, ContextWithNoneSaysSoAndStops) {
    ASSERT_EQ(Context::currentOrNull(), nullptr);
    // The pattern is a regular expression matched against the dying process's stderr, hence the
    // escaped parentheses.
    EXPECT_DEATH(context(), "context\\(\\) was called with no engine context");
}

TEST(Context, TheApplicationBelongsToItsContext) {
    // Declared outside the block so that the application survives the first harness and is
    // destroyed while the second one's context is current.
    std::unique_ptr<IdleApplication> kept;
    {
        testing::Harness first;
        kept = std::make_unique<IdleApplication>();
        EXPECT_EQ(Application::getInstance(), kept.get());
    }
    testing::Harness second;
    EXPECT_EQ(Application::getInstance(), nullptr);
    // The destructor finds the second context, whose application is null rather than this one, so
    // it changes nothing there.
    kept.reset();  // an application outliving its context goes quietly
    EXPECT_EQ(second.log().count("application"), 0u);
    IdleApplication app;
    EXPECT_EQ(Application::getInstance(), &app);
}

TEST(Context, SkeletonDataIsNotSharedWithTheNextContext) {
    // Holding the data past the first context keeps it alive, so the zero count below shows a
    // separate cache rather than data that merely expired.
    std::shared_ptr<const SkeletonData> held;
    {
        testing::Harness first;
        const std::string folder = first.dataDirectory() + "/";
        std::ofstream(folder + "chain.json") << skeleton_test::kChainJson;
        std::ofstream(folder + "chain.atlas") << skeleton_test::kChainAtlas;
        for (const char* page : {"chain.png", "chain2.png"}) std::ofstream(folder + page) << "";
        first.engine().files().setSearchPaths({folder});
        held = skeletonDataCache().load("chain.json", "chain.atlas", 1.0f);
        // The last log line explains a failed load; the empty check is needed because back() on an
        // empty vector is undefined.
        ASSERT_NE(held, nullptr) << (first.log().lines().empty() ? "" : first.log().lines().back().message);
        EXPECT_EQ(skeletonDataCache().liveCount(), 1u);
    }
    testing::Harness second;
    EXPECT_EQ(skeletonDataCache().liveCount(), 0u);
}

// The tag is fixed on each line as it is logged: changing it between the two calls leaves the
// first line with the default.
TEST(Context, TheDebugLogCarriesTheTagTheGameHandsOver) {
    testing::Harness harness;
    log("before");
    harness.engine().log().setTag("game");
    logError("after");
    const std::vector<LogLine>& lines = harness.log().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, kDefaultLogTag);
    EXPECT_EQ(lines[1].tag, "game");
}

}  // namespace
}  // namespace engine
