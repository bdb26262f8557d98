// The whole story over a damaged store file, headless and without drawing: cut short, garbage, known
// keys holding the wrong type or a huge value. The game starts, keeps a file it cannot read aside as
// "<file>.corrupt", and the autoplay gets the baby to sleep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "StoryPlay.h"
#include "engine/context/Context.h"

namespace story_e2e {
namespace {

std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "</dict>\n</plist>\n";
}

struct StoreCase {
    const char* name;
    std::string content;
    bool keptAside;  // the content does not parse: the file is renamed, the store starts empty
};

// How test names and failures show a case (gtest would print its bytes).
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

const StoreCase kStores[] = {
    {"cut_short",
     plist("<key>IsLocalAppLanguage</key><true/>\n<key>MyMultiLanguageID</key><integer>3").substr(0, 120),
     true},
    {"binary_garbage",
     std::string("\x89\x00\xff\xfe<plist\x01\x02\x03\x7f\x80", 15) + std::string(300, '\xc3'), true},
    {"wrong_types",
     plist("<key>IsLocalAppLanguage</key><string>yes</string>\n"
           "<key>MyMultiLanguageID</key><string>seven</string>\n"
           "<key>Scale_Ratio</key><true/>\n"
           "<key>isResumeOnLangChange</key><real>2.5</real>\n"
           "<key>SpineIndex</key><string>x</string>\n"),
     false},
    {"language_out_of_range",
     plist("<key>IsLocalAppLanguage</key><true/>\n"
           "<key>MyMultiLanguageID</key><integer>2147483647</integer>\n"),
     false},
    {"negative_language",
     plist("<key>IsLocalAppLanguage</key><true/>\n"
           "<key>MyMultiLanguageID</key><integer>-2147483648</integer>\n"),
     false},
    {"huge_string",
     plist("<key>IsAppOpenFirsTime_Spine</key><string>" + std::string(1 << 20, 'a') + "</string>\n"), false},
    // Numbers the stored types cannot hold are not values the file can have held.
    {"real_beyond_float", plist("<key>Scale_Ratio</key><real>1e308</real>\n"), true},
    {"integer_overflow", plist("<key>SpineIndex</key><integer>99999999999999999999</integer>\n"), true},
};

class DamagedStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(DamagedStore, TheGameStartsKeepsTheDamageAsideAndPlaysTheStory) {
    const StoreCase& damaged = GetParam();
    std::string storePath;
    StoryRun run(7, MAREVELLE_ASSETS_DIR, [&](const std::string& data) {
        storePath = data + "/" + engine::kDefaultStoreFileName;
        std::ofstream(storePath, std::ios::binary) << damaged.content;
    });
    ASSERT_TRUE(run.launched());
    EXPECT_EQ(std::filesystem::exists(storePath + ".corrupt"), damaged.keptAside);
    EXPECT_TRUE(run.autoplay()) << "the autoplay did not get the baby to sleep";
    run.engine().store().flush();
    EXPECT_TRUE(std::filesystem::exists(storePath)) << "the store was not written again";
}

INSTANTIATE_TEST_SUITE_P(Stores, DamagedStore, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace story_e2e
