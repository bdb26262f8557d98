// The desktop launcher's start path with the library's start hook: headless, the game launches and
// runs its frames, and the launcher finishes cleanly; outputs that cannot be written end the run with
// the store flushed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Launcher.h"
#include "MarevelleMain.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using marevelle::desktop::LauncherOptions;

int runGame(const LauncherOptions& options) {
    return marevelle::desktop::runLauncher(options, [] { return marevelle_app_init(nullptr); });
}

// A fresh data folder for one run, removed at the end.
class LauncherRun : public ::testing::Test {
protected:
    LauncherRun() {
        fs::remove_all(data_);
        fs::create_directories(data_);
        options_.headless = true;
        options_.frames = 120;
        options_.dataDirectory = data_.string();
        options_.seed = 1;
    }
    ~LauncherRun() override { fs::remove_all(data_); }

    // Launch stored its keys in the launcher's data directory, so the store was flushed.
    void expectLaunchKeysStored() {
        engine::KeyValueStore stored((data_ / std::string(engine::kStoreFileName)).string());
        EXPECT_EQ(stored.getIntegerForKey("SpineResetData"), 1000);
        EXPECT_TRUE(stored.getBoolForKey("Ad_Gravity_Bottom"));
    }

    const fs::path data_ = fs::temp_directory_path() / ("marevelle-launcher-" + std::to_string(getpid()));
    LauncherOptions options_;
};

TEST_F(LauncherRun, TheLauncherStartsTheGameThroughTheStartHook) {
    EXPECT_EQ(runGame(options_), 0);
    expectLaunchKeysStored();
}

struct FailedOutputCase {
    const char* name;
    std::function<void(LauncherOptions&, const fs::path& data)> ask;
    bool launches;
};

TEST_F(LauncherRun, AnOutputThatCannotBeWrittenEndsTheRunWithAFailureAfterTheStoreIsFlushed) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::vector<FailedOutputCase> cases = {
        {"the last frame", [](LauncherOptions& o, const fs::path&) { o.screenshot = "/dev/full"; }, true},
        {"the trace", [](LauncherOptions& o, const fs::path&) { o.traceFile = "/dev/full"; }, true},
        {"the sound mix", [](LauncherOptions& o, const fs::path&) { o.audioOut = "/dev/full"; }, true},
        {"frames into a plain file",
         [](LauncherOptions& o, const fs::path& data) {
             std::ofstream(data / "plain") << "a file";
             o.shotsDirectory = (data / "plain").string();
         },
         false},
        {"a missing assets folder",
         [](LauncherOptions& o, const fs::path& data) { o.assetsDirectory = (data / "no assets").string(); },
         false},
    };
    for (const FailedOutputCase& row : cases) {
        SCOPED_TRACE(row.name);
        LauncherOptions options = options_;
        options.frames = 3;
        row.ask(options, data_);
        EXPECT_EQ(runGame(options), 1);
        if (row.launches) expectLaunchKeysStored();
        fs::remove(data_ / std::string(engine::kStoreFileName));
    }
}

}  // namespace
