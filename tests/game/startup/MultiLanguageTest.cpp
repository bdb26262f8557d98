/*
 * Checks how a device language code becomes a language id and how a text id becomes a string of
 * the plist table. Lookups go through the global towerPositions, which launch fills or
 * StringLookupTest points at a small parsed table. A lookup may also update the global LanguageID
 * from the stored choice, yet the string it returns is the one at index 13 in each case here.
 */
#include <string>

#include "MultiLanguage.h"
#include "StartupFixture.h"
#include "engine/director/SceneManager.h"

namespace startup_test {
namespace {

// The match is on the whole code and its case: "fr" gives 19, while "FR", "fr_FR" and the prefix
// "f" fall back to 13, the id of "en".
TEST(LanguageIdForCode, ListedCodesGiveTheirPositionAndEverythingElseEnglish) {
    struct Case {
        const char* code;
        int id;
    };
    const Case cases[] = {
        {"ad", 0},  {"fr", 19}, {"zh", 54}, {"hr", 22},    {"en", 13},    {"ja", 26}, {"px", 39},
        {"xx", 13}, {"", 13},   {"FR", 13}, {"fr_FR", 13}, {"fr-FR", 13}, {"f", 13},  {"zhx", 13},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageIdForCode(c.code), c.id) << '"' << c.code << '"';
}

// Column i of every array holds "c<i>"; "Short" holds only 13 strings.
constexpr const char* kTablePlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>Enter</key>
  <array><string>c0</string><string>c1</string><string>c2</string><string>c3</string><string>c4</string>
    <string>c5</string><string>c6</string><string>c7</string><string>c8</string><string>c9</string>
    <string>c10</string><string>c11</string><string>c12</string><string>c13 &amp; more</string>
    <string>c14</string><string>c15</string><string>c16</string><string>c17</string><string>c18</string>
    <string>c19</string></array>
  <key>Short</key>
  <array><string>c0</string><string>c1</string><string>c2</string><string>c3</string><string>c4</string>
    <string>c5</string><string>c6</string><string>c7</string><string>c8</string><string>c9</string>
    <string>c10</string><string>c11</string><string>c12</string></array>
  <key>NotAnArray</key>
  <string>x</string>
</dict>
</plist>
)";

// Runs lookups against kTablePlist without launching, so the shipped table never replaces the
// test's own.
class StringLookupTest : public StartupTest {
protected:
    void SetUp() override {
        // Makes the harness first, since the tests need its store and log.
        device();
        table_ = MultiLanguageTable::parse(kTablePlist, "test table");
        ASSERT_NE(table_, nullptr);
        towerPositions = table_.get();
    }
    // Owns the table that towerPositions only points at, so it has to outlive the lookups of a
    // test.
    std::unique_ptr<MultiLanguageTable> table_;
};

TEST_F(StringLookupTest, TheLookupReadsTheFourteenthStringWhateverTheLanguage) {
    // Enter has 20 strings, so index 19 exists and would give "c19"; getting "c13 & more" shows
    // that the language is not used as the index. It also shows the &amp; entity decoded.
    LanguageID = 19;
    EXPECT_STREQ(ZelkMultiLanguageString("Enter"), "c13 & more");
    EXPECT_EQ(LanguageID, 19);
}

TEST_F(StringLookupTest, AStoredChoiceSetsTheLanguageOnLookup) {
    store().setBoolForKey("IsLocalAppLanguage", true);
    // Id 26 lies past the end of the 20 strings of Enter, but the lookup still succeeds because it
    // copies the id to LanguageID and reads index 13.
    store().setIntegerForKey("MyMultiLanguageID", 26);
    EXPECT_STREQ(ZelkMultiLanguageString("Enter"), "c13 & more");
    EXPECT_EQ(LanguageID, 26);
}

// Short has 13 strings, so its last index is 12 and index 13 is just past the end. The second
// lookup of each key must give the same empty text without adding a log line.
TEST_F(StringLookupTest, UnknownIdsShortArraysAndNonArraysGiveEmptyTextLoggedOncePerId) {
    for (const char* key : {"NoSuchId", "Short", "NotAnArray"}) {
        SCOPED_TRACE(key);
        EXPECT_STREQ(ZelkMultiLanguageString(key), "");
        EXPECT_STREQ(ZelkMultiLanguageString(key), "");
        EXPECT_EQ(harness().log().count(std::string("\"") + key + "\""), 1u);
    }
}

TEST_F(StartupTest, LaunchWithoutTheStringTableGoesOnAndLookupsGiveEmptyText) {
    device();
    // Leaves only the data folder to search, so the plist can't be found. This has to come between
    // device(), which sets the assets folder, and launch(), which keeps the harness it finds.
    harness().engine().files().setSearchPaths({harness().dataDirectory()});
    launch();
    EXPECT_EQ(towerPositions, nullptr);
    EXPECT_EQ(harness().log().count("MultiLanguage.plist"), 1u);
    EXPECT_STREQ(ZelkMultiLanguageString("Enter"), "");
    harness().advanceFrames(1);
    EXPECT_NE(harness().engine().sceneManager().getRunningScene(), nullptr);
}

TEST_F(StartupTest, AnUnreadableStringTableIsLoggedAndLeavesNoTable) {
    device();
    // Three ways to fail: text that isn't XML, a plist whose root is an array instead of a
    // dictionary, and an empty file. Each must log the name it was given, hence the count of 3.
    for (const char* text : {"not xml <", "<plist><array/></plist>", ""}) {
        EXPECT_EQ(MultiLanguageTable::parse(text, "broken.plist"), nullptr) << text;
    }
    EXPECT_EQ(harness().log().count("broken.plist"), 3u);
}

TEST_F(StartupTest, TheShippedTableHoldsEnglishForItsIds) {
    launch();
    ASSERT_NE(towerPositions, nullptr);
    EXPECT_GT(towerPositions->size(), 0u);
    EXPECT_STREQ(ZelkMultiLanguageString("Enter"), "Enter");
}

}  // namespace
}  // namespace startup_test
