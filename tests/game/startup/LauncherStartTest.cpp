// The desktop launcher's start path with the library's start hook: headless, the game launches and
// runs two seconds of frames (the splash and the hand-over), and the launcher finishes cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "Launcher.h"
#include "MarevelleMain.h"
#include "engine/store/KeyValueStore.h"

namespace {

TEST(LauncherStart, TheLauncherStartsTheGameThroughTheStartHook) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("marevelle-startup-launcher-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    marevelle::desktop::LauncherOptions options;
    options.headless = true;
    options.frames = 120;
    options.dataDirectory = data.string();
    options.seed = 1;
    const int exitCode = marevelle::desktop::runLauncher(options, [] { return marevelle_app_init(nullptr); });
    EXPECT_EQ(exitCode, 0);
    // Launch stored its keys in the launcher's data directory.
    engine::KeyValueStore stored((data / kGameStoreFileName).string());
    EXPECT_EQ(stored.getIntegerForKey("SpineResetData"), 1000);
    EXPECT_TRUE(stored.getBoolForKey("Ad_Gravity_Bottom"));
    std::filesystem::remove_all(data);
}

}  // namespace
