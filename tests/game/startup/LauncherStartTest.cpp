// The desktop launcher's start path with the library's start hook: headless, the game launches and
// runs two seconds of frames (the splash and the hand-over), and the launcher finishes cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Launcher.h"
#include "MarevelleMain.h"
#include "engine/log/Trace.h"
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

TEST(LauncherStart, TwelveHeadlessSecondsWriteATraceOfTheTitleScreenOneReadableLineAnEvent) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("marevelle-startup-trace-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    marevelle::desktop::LauncherOptions options;
    options.headless = true;
    options.seconds = 12;
    options.dataDirectory = data.string();
    options.traceFile = (data / "trace.txt").string();
    options.seed = 1;
    ASSERT_EQ(marevelle::desktop::runLauncher(options, [] { return marevelle_app_init(nullptr); }), 0);

    std::vector<engine::TraceLine> lines;
    std::ifstream file(options.traceFile);
    for (std::string text; std::getline(file, text);) {
        std::string error;
        const std::optional<engine::TraceLine> line = engine::Trace::parseFileLine(text, &error);
        ASSERT_TRUE(line.has_value()) << text << ": " << error;
        lines.push_back(*line);
    }
    auto timeOf = [&](const engine::TracePattern& pattern) {
        for (const engine::TraceLine& line : lines) {
            if (pattern.matches(line)) return line.time;
        }
        return -1.0;
    };
    EXPECT_NEAR(timeOf("scene replaced scene=Main_Screen"), 1.5, 0.02);
    EXPECT_NEAR(timeOf(R"(analytics screen name="Marevelle : Main_Screen")"), 1.5, 0.02);
    EXPECT_NEAR(timeOf("skeleton set clip=Walk_Back loop=true"), 1.5, 0.02);
    EXPECT_NEAR(
        timeOf("shell call op=ZELKPromotion_ShowHomeScreenPopup show=true java=MainActivity.mainScreenTrue"),
        2.3, 0.02);
    EXPECT_NEAR(timeOf("skeleton set clip=Walk_Idle_EB"), 7.7, 0.02);
    EXPECT_NEAR(timeOf("effect start file=Marevelle.mp3"), 8.7167, 0.02);
    EXPECT_LE(lines.back().time, 12.0);
    std::filesystem::remove_all(data);
}

}  // namespace
