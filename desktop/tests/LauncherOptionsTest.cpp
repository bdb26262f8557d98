// The launcher's command line: every option, and the bad inputs it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "LauncherOptions.h"

namespace marevelle::desktop {
namespace {

// Gives the options in one command line, which also shows that this combination is accepted:
// --record may go with --autoplay, and --at is allowed because --scene is there.
TEST(LauncherOptions, ReadsEveryOption) {
    std::string error;
    const auto options =
        parseLauncherOptions({"--headless",   "--seconds",   "2.5",        "--frames",   "90",
                              "--screenshot", "a.png",       "--shots",    "dir",        "--every",
                              "0.5",          "--data-dir",  "data",       "--assets",   "pkg",
                              "--seed",       "7",           "--size",     "1280x800",   "--lang",
                              "fr",           "--audio-out", "mix.wav",    "--trace",    "t.txt",
                              "--software",   "--record",    "run.replay", "--autoplay", "--frame-stats",
                              "--scene",      "birth-care",  "--at",       "5"},
                             &error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    // 2.5 and the 0.5 of --every are exact in binary, so comparing them with EXPECT_EQ needs no
    // tolerance.
    EXPECT_EQ(options->seconds, 2.5);
    EXPECT_EQ(options->frames, 90u);
    EXPECT_EQ(options->screenshot, "a.png");
    EXPECT_EQ(options->shotsDirectory, "dir");
    EXPECT_EQ(options->every, 0.5);
    EXPECT_EQ(options->dataDirectory, "data");
    EXPECT_EQ(options->assetsDirectory, "pkg");
    EXPECT_EQ(options->seed, 7u);
    EXPECT_EQ(options->width, 1280);
    EXPECT_EQ(options->height, 800);
    EXPECT_EQ(options->language, "fr");
    EXPECT_EQ(options->audioOut, "mix.wav");
    EXPECT_EQ(options->traceFile, "t.txt");
    EXPECT_TRUE(options->software);
    EXPECT_EQ(options->recordFile, "run.replay");
    EXPECT_TRUE(options->autoplay);
    EXPECT_TRUE(options->frameStats);
    EXPECT_EQ(options->scene, "birth-care");
    EXPECT_EQ(options->sceneAt, 5u);
    EXPECT_FALSE(options->noDraw);
    // Parsed on its own because --no-draw turns headless on by itself, which the command line
    // above could not show: it already has --headless.
    const auto noDraw = parseLauncherOptions({"--no-draw"}, &error);
    ASSERT_TRUE(noDraw) << error;
    EXPECT_TRUE(noDraw->noDraw);
    EXPECT_TRUE(noDraw->headless);
}

TEST(LauncherOptions, DefaultsPlayInAWindowWithoutLimits) {
    // The error pointer may be null, at least when the parse succeeds.
    const auto options = parseLauncherOptions({}, nullptr);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    // For both seconds and frames 0 stands for no limit, while a seed that was not given is an
    // empty optional, so a seed of 0 stays distinct from none.
    EXPECT_EQ(options->seconds, 0);
    EXPECT_EQ(options->frames, 0u);
    EXPECT_FALSE(options->seed);
    EXPECT_EQ(options->width, 1024);
    EXPECT_EQ(options->height, 768);
}

TEST(LauncherOptions, ScriptedTapsComeEarliestFirst) {
    std::string error;
    // The later tap is given first on purpose: 12.5 must end up at index 1, with its own
    // coordinates still attached.
    const auto options = parseLauncherOptions({"--tap", "12.5:182,299", "--tap", "9:396,480"}, &error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->taps.size(), 2u);
    EXPECT_EQ(options->taps[0].time, 9.0);
    EXPECT_EQ(options->taps[0].x, 396.0f);
    EXPECT_EQ(options->taps[1].time, 12.5);
    EXPECT_EQ(options->taps[1].y, 299.0f);
}

TEST(LauncherOptions, RefusesBadValues) {
    // Each row is a whole command line. Some fail on a single value, such as a width of 0 in 0x768
    // or a fraction for a frame count; others hold values that are fine alone but clash: --replay
    // excludes --record, --autoplay and --scene, and --at needs --scene.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds"},
        {"--seconds", "-1"},
        {"--seconds", "abc"},
        {"--frames", "1.5"},
        {"--frames", "0"},  // it meant no limit
        {"--size", "1024"},
        {"--size", "0x768"},
        {"--size", "10x10"},
        {"--every", "0"},
        {"--seed", "x"},
        {"--bogus"},
        {"--screenshot"},
        {"--lang", ""},
        {"--record"},
        {"--replay", ""},
        {"--record", "a", "--replay", "b"},
        {"--tap", "9"},
        {"--tap", "9:1"},
        {"--tap", "x:1,2"},
        {"--tap", "-1:1,2"},
        {"--autoplay", "--replay", "b"},
        {"--scene"},
        {"--at", "3"},
        {"--scene", "birth-care", "--at", "0"},
        {"--scene", "birth-care", "--at", "two"},
        {"--scene", "title", "--replay", "b"},
    };
    for (const auto& arguments : bad) {
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(parseLauncherOptions(arguments, &error)) << arguments.front();
        EXPECT_FALSE(error.empty());
    }
}

// An unknown option is quoted in the message only so far: it was echoed whole.
TEST(LauncherOptions, AnUnknownLongOptionIsQuotedShort) {
    // The argument is 1,000,000 letters plus the two dashes, hence 1000002 bytes. The quoted part
    // is its first 80 characters: the dashes and 78 letters.
    std::string error;
    EXPECT_FALSE(parseLauncherOptions({"--" + std::string(1'000'000, 'x')}, &error));
    EXPECT_EQ(error, "unknown option --" + std::string(78, 'x') + "... (1000002 bytes) (try --help)");
}

// Each option that takes an argument names itself and what it lacks when the argument is missing.
TEST(LauncherOptions, AnOptionWithoutItsArgumentSaysWhatItNeeds) {
    for (const LauncherOption& option : launcherOptionTable()) {
        // An empty argument text marks an option that takes none, and a leading bracket one whose
        // argument may be left out. Neither can fail for a missing argument, so they are skipped.
        if (option.argument[0] == '\0' || option.argument[0] == '[') continue;
        std::string error;
        EXPECT_FALSE(parseLauncherOptions({option.name}, &error)) << option.name;
        EXPECT_EQ(error, std::string(option.name) + " needs " + option.needs);
    }
}

TEST(LauncherOptions, TheUsageListsTheTablesOptionsInItsOrderWithTheirArguments) {
    const std::string usage = launcherUsage();
    // Each search starts at the last match, so an option printed before its predecessor in the
    // table is not found. After a miss the position stays put, and the remaining options are still
    // checked.
    size_t from = 0;
    for (const LauncherOption& option : launcherOptionTable()) {
        // A null help text keeps an option out of the usage, whereas an empty one lists it without
        // a description, so its line ends right after the spelling. The line break in front and
        // the spaces or line break behind keep the search from matching inside a help text or a
        // longer option.
        if (!option.help) continue;
        const size_t at =
            usage.find("\n  " + launcherOptionSpelling(option) + (*option.help ? "  " : "\n"), from);
        EXPECT_NE(at, std::string::npos) << launcherOptionSpelling(option);
        if (at != std::string::npos) from = at;
    }
    EXPECT_EQ(usage.find("--help"), std::string::npos) << "--help prints the list and is not in it";
}

// The first column of the README's option table: each option as it is spelt there, "--seconds S".
std::vector<std::string> readmeOptions() {
    // If the file cannot be opened, the first getline fails and the list comes back empty, which
    // the caller reports.
    std::ifstream readme(MAREVELLE_README);
    std::vector<std::string> spellings;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        // Only this exact header line starts the table. The separator row after it has no
        // backticks and so adds nothing.
        if (!inTable) {
            inTable = line == "| option | what it does |";
            continue;
        }
        if (!line.starts_with("|")) break;
        // Cut at the second bar, so options quoted in the description column are not taken for
        // entries.
        const std::string cell = line.substr(0, line.find('|', 1));
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            spellings.push_back(cell.substr(open + 1, close - open - 1));
            // Continue from the closing backtick; otherwise it would be read as the next opening
            // one. A cell with `--a X`, `--b` thus yields "--a X" and "--b", without the comma
            // between them.
            open = close;
        }
    }
    return spellings;
}

// Compares both ways, so an option missing from the README and a leftover one there each fail by
// name. Unlike the usage test it includes table entries without help text. Order and repeats do
// not matter, as both sides are sets.
TEST(LauncherOptions, TheReadmeListsEveryOptionWithItsArgumentAndNoOther) {
    const std::vector<std::string> listed = readmeOptions();
    ASSERT_FALSE(listed.empty()) << "no \"| option | what it does |\" table in " << MAREVELLE_README;
    std::set<std::string> table;
    for (const LauncherOption& option : launcherOptionTable()) table.insert(launcherOptionSpelling(option));
    const std::set<std::string> readme(listed.begin(), listed.end());
    for (const std::string& option : table)
        EXPECT_TRUE(readme.contains(option)) << option << " is missing from the README's list of options";
    for (const std::string& option : readme)
        EXPECT_TRUE(table.contains(option)) << option << " in the README's list is no option of the launcher";
}

}  // namespace
}  // namespace marevelle::desktop
