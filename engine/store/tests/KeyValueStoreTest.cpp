// The key-value store: values, types, the file it keeps and what happens when that file or its folder
// is bad.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <unistd.h>

#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/harness/Harness.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StorePlist.h"
#include "engine/store/tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The character references in the file: XML 1.0 allows only tab, line feed, carriage return and space
// among the low ones.
bool onlyXmlCharacterReferences(const std::string& file) {
    for (size_t at = file.find("&#"); at != std::string::npos; at = file.find("&#", at + 2)) {
        const int code = std::atoi(file.c_str() + at + 2);
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r') return false;
    }
    return engine::isStorableText(file);
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        context_.log().setEcho(false);
        context_.log().setCapture(true);
        context_.trace().setCapture(true);
    }

    std::string path() const { return folder_.file("marevelle.plist"); }

    size_t errorCount() {
        size_t n = 0;
        for (const auto& line : context_.log().lines()) n += line.priority == engine::LogPriority::Error;
        return n;
    }

    engine::Context context_;
    engine::testing::TempFolder folder_;
};

TEST_F(StoreTest, AbsentKeysGiveTheDefaultsAndNothingIsWrittenBeforeAFlush) {
    KeyValueStore store(path());
    EXPECT_FALSE(store.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(store.getIntegerForKey("MyMultiLanguageID"), 0);
    EXPECT_EQ(store.getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_EQ(store.getStringForKey("1000"), "");
    EXPECT_TRUE(store.getBoolForKey("x", true));
    EXPECT_EQ(store.getIntegerForKey("x", 7), 7);
    EXPECT_EQ(store.getFloatForKey("x", 2.5f), 2.5f);
    EXPECT_EQ(store.getStringForKey("x", "d"), "d");
    store.setIntegerForKey("SpineIndex", 1);
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(StoreTest, EveryTypeAndAwkwardTextSurvivesAFlushAndAReopen) {
    const std::vector<std::string> texts = {
        "",
        "plain",
        "&<>\"'&amp;",
        "  ",
        "\t",
        " lead and trail ",
        "line1\nline2",
        "cr\r\nlf\r",
        "Zoé 中文",
        "\x7f tab\t",
        "\xf4\x8f\xbf\xbf \xef\xbf\xbd",  // the last code point, the replacement character
        "]]> <![CDATA[",
        "%s %d",
    };
    const std::vector<int> integers = {0, -1, 19, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max()};
    const std::vector<float> reals = {
        0.0f, 0.82f, -3.5f, 1e-30f, 3.4e38f, 1.0f / 3.0f, std::numeric_limits<float>::infinity()};
    {
        KeyValueStore store(path());
        for (size_t i = 0; i < texts.size(); ++i)
            store.setStringForKey("text " + std::to_string(i), texts[i]);
        for (size_t i = 0; i < integers.size(); ++i)
            store.setIntegerForKey("int " + std::to_string(i), integers[i]);
        for (size_t i = 0; i < reals.size(); ++i) store.setFloatForKey("real " + std::to_string(i), reals[i]);
        store.setBoolForKey("yes", true);
        store.setBoolForKey("no", false);
        store.setStringForKey("<key & \"odd\">", "value");
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(onlyXmlCharacterReferences(readText(path())));
    KeyValueStore store(path());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store.getStringForKey("text " + std::to_string(i)), texts[i]);
    for (size_t i = 0; i < integers.size(); ++i)
        EXPECT_EQ(store.getIntegerForKey("int " + std::to_string(i)), integers[i]);
    for (size_t i = 0; i < reals.size(); ++i)
        EXPECT_EQ(store.getFloatForKey("real " + std::to_string(i)), reals[i]);
    EXPECT_TRUE(store.getBoolForKey("yes"));
    EXPECT_TRUE(store.hasKey("no"));
    EXPECT_FALSE(store.getBoolForKey("no", true));
    EXPECT_EQ(store.getStringForKey("<key & \"odd\">"), "value");
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(StoreTest, TextTheFileCannotHoldIsRefusedWithOneLogLineAndTheOldValueStays) {
    const std::vector<std::string> refused = {
        std::string("a\0b", 3),
        std::string(1, '\0'),
        "\x01",
        "bell\x07",
        "\x0b\x0c",
        "\x1f",
        "\xff",
        "caf\xc3",           // cut short
        "\xc0\x80",          // an overlong NUL
        "\xed\xa0\x80",      // a surrogate
        "\xef\xbf\xbe",      // U+FFFE
        "\xf4\x90\x80\x80",  // past U+10FFFF
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(testing::PrintToString(text));
        context_.log().clear();
        {
            KeyValueStore store(path());
            store.setStringForKey("name", "old");
            store.setStringForKey("name", text);
            store.setIntegerForKey(text, 7);
            EXPECT_EQ(errorCount(), 2u);
            EXPECT_EQ(store.getStringForKey("name"), "old");
            EXPECT_FALSE(store.hasKey(text));
            ASSERT_TRUE(store.flush());
        }
        EXPECT_TRUE(onlyXmlCharacterReferences(readText(path())));
        KeyValueStore reopened(path());
        EXPECT_EQ(reopened.getStringForKey("name"), "old");
        EXPECT_EQ(reopened.size(), 1u);
    }
}

// What the writer refuses, the reader refuses too: a reference to NUL cut the key short (so that it
// could stand in for another key), and one to a control character read back and was written again.
TEST_F(StoreTest, AKeyOrStringWithAReferenceToACharacterTheFileCannotHoldIsLeftOut) {
    writeText(path(),
              "<plist><dict>"
              "<key>Evil</key><integer>1</integer>"
              "<key>Evil&#0;Key</key><integer>666</integer>"
              "<key>Control</key><string>a&#1;b</string>"
              "<key>Far&#x110000;</key><true/>"
              "<key>Kept &#x41;&amp;&#233;&#13;</key><string>&lt;&#9;&#x10FFFF;&gt;</string>"
              "<key>Raw</key><string><![CDATA[&#0;]]></string>"
              "</dict></plist>");
    KeyValueStore store(path());
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"Evil", "Kept A&\xc3\xa9\r", "Raw"}));
    EXPECT_EQ(store.getIntegerForKey("Evil"), 1);
    EXPECT_EQ(store.getStringForKey("Kept A&\xc3\xa9\r"), "<\t\xf4\x8f\xbf\xbf>");
    EXPECT_EQ(store.getStringForKey("Raw"), "&#0;");
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_EQ(context_.log().count("left out 3 entries"), 1u);
    store.setBoolForKey("IsLocalAppLanguage", true);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(onlyXmlCharacterReferences(readText(path())));
    EXPECT_EQ(KeyValueStore(path()).keys().size(), 4u);
}

TEST_F(StoreTest, TheFileIsAPropertyListAPersonCanRead) {
    KeyValueStore store(path());
    store.setIntegerForKey("LanguageID", 19);
    store.setBoolForKey("IsLocalAppLanguage", true);
    store.setBoolForKey("Ad_Gravity_Bottom", false);
    store.setFloatForKey("Scale_Ratio", 0.82f);
    store.setStringForKey("Name", "Zoé & <co>");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(path()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>Ad_Gravity_Bottom</key>\n\t<false/>\n"
              "\t<key>IsLocalAppLanguage</key>\n\t<true/>\n"
              "\t<key>LanguageID</key>\n\t<integer>19</integer>\n"
              "\t<key>Name</key>\n\t<string>Zoé &amp; &lt;co&gt;</string>\n"
              "\t<key>Scale_Ratio</key>\n\t<real>0.82</real>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST_F(StoreTest, ReadingWithAnotherTypeConvertsIntegerAndFloatAndGivesTheDefaultOtherwise) {
    KeyValueStore store(path());
    store.setIntegerForKey("int", 19);
    store.setIntegerForKey("negative", -7);
    store.setFloatForKey("float", 2.9f);
    store.setFloatForKey("negative float", -2.9f);
    store.setFloatForKey("huge", 1e20f);
    store.setFloatForKey("nan", std::nanf(""));
    store.setBoolForKey("bool", true);
    store.setStringForKey("string", "19");
    EXPECT_EQ(store.getFloatForKey("int"), 19.0f);
    EXPECT_EQ(store.getFloatForKey("negative"), -7.0f);
    EXPECT_EQ(store.getIntegerForKey("float"), 2);
    EXPECT_EQ(store.getIntegerForKey("negative float"), -2);
    EXPECT_EQ(store.getIntegerForKey("huge"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getIntegerForKey("nan", 5), 5);
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(store.getBoolForKey(key, true)) << key;
    for (const char* key : {"int", "float", "string"}) EXPECT_FALSE(store.getBoolForKey(key, false)) << key;
    EXPECT_EQ(store.getIntegerForKey("bool", 3), 3);
    EXPECT_EQ(store.getIntegerForKey("string", 3), 3);
    EXPECT_EQ(store.getFloatForKey("bool", 3), 3.0f);
    EXPECT_EQ(store.getStringForKey("int", "d"), "d");
    EXPECT_EQ(store.getStringForKey("bool", "d"), "d");
    // A set replaces the type along with the value.
    store.setStringForKey("int", "now text");
    EXPECT_EQ(store.getIntegerForKey("int"), 0);
    EXPECT_EQ(store.getStringForKey("int"), "now text");
}

TEST_F(StoreTest, AHandWrittenPropertyListIsRead) {
    writeText(path(),
              "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><!-- by hand -->\n<dict>\n"
              "  <key>a</key><integer> +7 </integer>\n"
              "  <key>b</key><integer>-3</integer>\n"
              "  <key>c</key><real>1e3</real>\n"
              "  <key>d</key><string/>\n"
              "  <key>e</key><string>x &#x41;&#66; &quot;&apos; <![CDATA[<raw & text>]]></string>\n"
              "  <key>f</key><true/>\n"
              "  <key>a</key><integer>8</integer>\n"  // a repeated key: the last one wins
              "  <key/><string>empty key</string>\n"
              "</dict></plist>\n");
    KeyValueStore store(path());
    EXPECT_EQ(store.getIntegerForKey("a"), 8);
    EXPECT_EQ(store.getIntegerForKey("b"), -3);
    EXPECT_EQ(store.getFloatForKey("c"), 1000.0f);
    EXPECT_TRUE(store.hasKey("d"));
    EXPECT_EQ(store.getStringForKey("e"), "x AB \"' <raw & text>");
    EXPECT_TRUE(store.getBoolForKey("f"));
    EXPECT_EQ(store.getStringForKey(""), "empty key");
    EXPECT_EQ(store.size(), 7u);
    EXPECT_EQ(errorCount(), 0u);
    writeText(folder_.file("empty dict.plist"), "<plist><dict/></plist>");
    EXPECT_EQ(KeyValueStore(folder_.file("empty dict.plist")).size(), 0u);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(StoreTest, ACorruptFileIsKeptAsideUnderANewNameAndTheStoreStartsEmpty) {
    const std::string good = "<plist><dict><key>LanguageID</key><integer>19</integer></dict></plist>";
    const std::vector<std::string> corrupt = {
        "",
        "not xml at all",
        good.substr(0, good.size() / 2),  // cut short
        "<plist><array/></plist>",
        "<dict><key>a</key><true/></dict>",  // no plist around it
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><real>one</real></dict></plist>",
        "<plist><dict><key>a</key><data>AA==</data></dict></plist>",
    };
    for (const std::string& content : corrupt) {
        SCOPED_TRACE(content);
        for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove_all(entry.path());
        context_.log().clear();
        writeText(path(), content);
        KeyValueStore store(path());
        EXPECT_EQ(store.size(), 0u);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(errorCount(), 1u);
        EXPECT_EQ(context_.log().count(path() + ".corrupt"), 1u);
        EXPECT_EQ(readText(path() + ".corrupt"), content);
        store.setIntegerForKey("LanguageID", 19);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(path()).getIntegerForKey("LanguageID"), 19);
    }
    // A second bad file goes beside the first one, which stays as it was.
    writeText(path(), "second");
    KeyValueStore again(path());
    EXPECT_EQ(readText(path() + ".corrupt"), corrupt.back());
    EXPECT_EQ(readText(path() + ".corrupt.2"), "second");
}

// An intact file the store cannot read stays as it is, and nothing is written over it.
void expectLeftInPlaceAndInMemory(KeyValueStore& store, const std::string& path, size_t errors) {
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(errors, 1u);
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
    store.setBoolForKey("IsLocalAppLanguage", true);
    EXPECT_TRUE(store.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_FALSE(store.flush());
}

TEST_F(StoreTest, AFolderInPlaceOfTheFileIsLeftThereAndTheStoreRunsInMemory) {
    fs::create_directory(path());  // opens, but does not read, even for root
    writeText(path() + "/inside", "kept");
    KeyValueStore store(path());
    expectLeftInPlaceAndInMemory(store, path(), errorCount());
    EXPECT_EQ(readText(path() + "/inside"), "kept");
}

// A FIFO in its place blocked the start until a signal; a file over the limit was read whole. Both stay
// where they are, named in one line with the reason.
TEST_F(StoreTest, AFifoOrAFileOverTheLimitIsLeftThereAndTheStoreRunsInMemory) {
    ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
    {
        KeyValueStore store(path());
        expectLeftInPlaceAndInMemory(store, path(), errorCount());
        EXPECT_EQ(context_.log().count("not a regular file"), 1u);
    }
    EXPECT_TRUE(fs::is_fifo(path()));
    fs::remove(path());
    context_.log().clear();
    {
        std::ofstream huge(path(), std::ios::binary);
        huge << "<plist><dict/></plist>";
        huge.seekp(static_cast<std::streamoff>(engine::kMaxStoreFileBytes));
        huge << ' ';
    }
    {
        KeyValueStore store(path());
        expectLeftInPlaceAndInMemory(store, path(), errorCount());
        EXPECT_EQ(context_.log().count("larger than the limit of 16 MiB"), 1u);
    }
    EXPECT_EQ(fs::file_size(path()), engine::kMaxStoreFileBytes + 1);
}

TEST_F(StoreTest, AFileWithoutReadPermissionIsLeftThereAndTheStoreRunsInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which reads the file whatever its permissions";
    const std::string intact = "<plist><dict><key>LanguageID</key><integer>19</integer></dict></plist>";
    writeText(path(), intact);
    fs::permissions(path(), fs::perms::none);
    {
        KeyValueStore store(path());
        expectLeftInPlaceAndInMemory(store, path(), errorCount());
    }
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readText(path()), intact);
    EXPECT_EQ(KeyValueStore(path()).getIntegerForKey("LanguageID"), 19);
}

TEST_F(StoreTest, AFlushKeepsThePermissionsOfTheFileItReplaces) {
    using fs::perms;
    const std::vector<perms> modes = {perms::owner_read | perms::group_read | perms::others_read,
                                      perms::owner_read | perms::owner_write,
                                      perms::owner_all | perms::group_read};
    for (const perms mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::remove(path());
        writeText(path(), "<plist><dict/></plist>");
        fs::permissions(path(), mode);
        {
            KeyValueStore store(path());
            store.setIntegerForKey("LanguageID", 19);
            ASSERT_TRUE(store.flush());
            store.setIntegerForKey("LanguageID", 20);
            ASSERT_TRUE(store.flush());  // a read-only temporary file left over would not stop this
        }
        EXPECT_EQ(fs::status(path()).permissions(), mode);
        EXPECT_EQ(KeyValueStore(path()).getIntegerForKey("LanguageID"), 20);
    }
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(StoreTest, ABadFileThatCannotBeMovedAsideIsNeverOverwritten) {
    writeText(path(), "bad");
    writeText(path() + ".corrupt", "");
    for (int n = 2; n <= 1000; ++n) writeText(path() + ".corrupt." + std::to_string(n), "");
    KeyValueStore store(path());
    EXPECT_FALSE(store.isPersistent());
    store.setIntegerForKey("LanguageID", 19);
    EXPECT_EQ(store.getIntegerForKey("LanguageID"), 19);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readText(path()), "bad");
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenIsLoggedOnceAndTheStoreWorksInMemory) {
    writeText(folder_.file("blocker"), "a file where a folder should be");
    KeyValueStore store(folder_.file("blocker/marevelle.plist"));
    EXPECT_EQ(errorCount(), 0u);
    for (int i = 0; i < 3; ++i) {
        store.setIntegerForKey("MyMultiLanguageID", 26 + i);
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(store.getIntegerForKey("MyMultiLanguageID"), 28);
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_EQ(context_.log().count("blocker/marevelle.plist"), 1u);

    context_.log().clear();
    KeyValueStore noFolder("");
    noFolder.setBoolForKey("IsLocalAppLanguage", true);
    EXPECT_FALSE(noFolder.flush());
    EXPECT_TRUE(noFolder.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_FALSE(noFolder.isPersistent());
    EXPECT_EQ(errorCount(), 0u);  // whoever gives no path says why, as the context does below
}

// The context's store over a data folder that cannot be made names that folder (it said only "no data
// directory").
TEST_F(StoreTest, TheContextsStoreNamesADataFolderThatCannotBeMade) {
    writeText(folder_.file("blocker"), "a file where a folder should be");
    context_.files().setWritablePath(folder_.file("blocker"));
    context_.store().setBoolForKey("IsLocalAppLanguage", true);
    EXPECT_FALSE(context_.store().isPersistent());
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_EQ(context_.log().count("the data folder \"" + folder_.file("blocker") + "\""), 1u);
}

TEST_F(StoreTest, ALeftoverTemporaryFileFromACrashIsIgnored) {
    {
        KeyValueStore store(path());
        store.setIntegerForKey("SpineResetData", 1000);
        store.flush();
    }
    writeText(path() + ".tmp", "<plist><dict><key>SpineResetData</key><integer>5</int");
    KeyValueStore store(path());
    EXPECT_EQ(store.getIntegerForKey("SpineResetData"), 1000);
    store.setIntegerForKey("SpineIndex", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
    EXPECT_EQ(errorCount(), 0u);
}

// A flush replaces the file (a new inode) only when a value changed since the file was read or written.
TEST_F(StoreTest, AFlushRewritesTheFileOnlyWhenAValueChanged) {
    const auto inode = [&] {
        struct stat info {};
        return ::stat(path().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    {
        KeyValueStore store(path());
        store.setIntegerForKey("SpineResetData", 1000);
        store.setFloatForKey("Scale_Ratio", 0.0f);
        store.setStringForKey("1000", "");
        ASSERT_TRUE(store.flush());
    }
    struct Case {
        const char* what;
        std::function<void(KeyValueStore&)> set;
        bool rewrites;
    };
    const Case cases[] = {
        {"nothing set", [](KeyValueStore&) {}, false},
        {"the same integer", [](KeyValueStore& s) { s.setIntegerForKey("SpineResetData", 1000); }, false},
        {"the same empty string", [](KeyValueStore& s) { s.setStringForKey("1000", ""); }, false},
        {"another integer", [](KeyValueStore& s) { s.setIntegerForKey("SpineResetData", 1001); }, true},
        {"the same number as a float", [](KeyValueStore& s) { s.setFloatForKey("SpineResetData", 1001); },
         true},
        {"minus zero over zero", [](KeyValueStore& s) { s.setFloatForKey("Scale_Ratio", -0.0f); }, true},
        {"a new key", [](KeyValueStore& s) { s.setBoolForKey("SpineDataFlag_", false); }, true},
        {"changed and changed back",
         [](KeyValueStore& s) {
             s.setBoolForKey("SpineDataFlag_", true);
             s.setBoolForKey("SpineDataFlag_", false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore store(path());
        const auto before = inode();
        c.set(store);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(inode() != before, c.rewrites);
        const auto after = inode();
        EXPECT_TRUE(store.flush());  // a second flush has nothing left to write
        EXPECT_EQ(inode(), after);
    }
    EXPECT_EQ(KeyValueStore(path()).getFloatForKey("SpineResetData"), 1001.0f);
    EXPECT_TRUE(std::signbit(KeyValueStore(path()).getFloatForKey("Scale_Ratio")));
}

TEST_F(StoreTest, UnflushedWritesAreFlushedWhenTheStoreCloses) {
    { KeyValueStore(path()).setStringForKey("1000", "abc"); }
    EXPECT_EQ(KeyValueStore(path()).getStringForKey("1000"), "abc");
}

TEST_F(StoreTest, EveryWriteAndFlushIsTraced) {
    KeyValueStore store(path());
    store.setBoolForKey("isResumeOnLangChange", false);
    store.setIntegerForKey("LanguageID", 19);
    store.setFloatForKey("Scale_Ratio", 1.0f);
    store.setStringForKey("SpineDataFlag_", "say \"hi\"\n");
    store.flush();
    std::vector<std::string> texts;
    for (const auto& line : context_.trace().lines()) texts.push_back(line.text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "store set key=isResumeOnLangChange bool=false",
                         "store set key=LanguageID integer=19",
                         "store set key=Scale_Ratio real=1",
                         "store set key=SpineDataFlag_ string=\"say \\\"hi\\\"\\n\"",
                         "store flush",
                     }));
}

TEST(ContextStore, OpensTheNamedFileInTheWritableDirectoryOnFirstUse) {
    struct Case {
        const char* handed;  // the name the game hands over, or null
        const char* file;
    };
    for (const Case& c : {Case{nullptr, engine::kDefaultStoreFileName}, Case{"game.plist", "game.plist"}}) {
        SCOPED_TRACE(c.file);
        engine::testing::Harness harness;  // sets its own data directory after making the context
        if (c.handed) harness.engine().setStoreFileName(c.handed);
        engine::KeyValueStore& store = harness.engine().store();
        const std::string path = harness.dataDirectory() + "/" + c.file;
        EXPECT_EQ(store.path(), path);
        store.setIntegerForKey("LanguageID", 19);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(path).getIntegerForKey("LanguageID"), 19);
    }
}

}  // namespace
