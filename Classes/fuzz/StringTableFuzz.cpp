// Fuzz entry for the string table reader: a text is a table or a logged refusal, never a crash, and
// every text id the game looks up can be read from what loads (its English column when there is one).
// The whole load path: the input as the asset file, loaded as launch loads it and looked up as the
// scenes look texts up (the same texts as the table parsed from the text); a folder, a FIFO, a file
// over the asset limit and a missing file load no table.
// Depends on: the game's string table and globals; the engine context (the log, the files, the store).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "GameGlobals.h"
#include "MultiLanguage.h"
#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/files/fuzz/FuzzFiles.h"
#include "engine/store/KeyValueStore.h"

namespace {

engine::Context& quietContext() {
    return engine::testing::quietFuzzContext();
}

// Text ids of the shipped table, and two that no table has.
constexpr std::string_view kLookedUp[] = {"Enter", "Play", "Loading", "", "\xff"};

[[noreturn]] void broken(const char* rule, std::string_view detail) {
    std::fprintf(stderr, "string table: %s: %.*s\n", rule, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The table from the file, looked up as the scenes do: the same texts as the parsed table's.
void checkLoadPath(std::string_view text, const MultiLanguageTable* parsed) {
    const std::string path = engine::testing::FuzzFiles::instance().write("MultiLanguage.plist", text);
    const std::unique_ptr<MultiLanguageTable> table = MultiLanguageTable::load(path);
    if ((table == nullptr) != (parsed == nullptr)) broken("the file loads other than its text", text);
    towerPositions = table.get();
    for (const std::string_view id : kLookedUp) {
        const std::vector<std::string>* strings = parsed ? parsed->find(id) : nullptr;
        const std::string expected = strings && strings->size() > static_cast<size_t>(kEnglishLanguageID)
                                         ? (*strings)[kEnglishLanguageID]
                                         : "";
        if (ZelkMultiLanguageString(std::string(id)) != expected) broken("a lookup gives another text", id);
    }
    towerPositions = nullptr;
}

// What is not a string table file loads no table, the way launch loads it; the player's stored
// language is followed.
void checkOddFiles() {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    engine::context().store().setBoolForKey("IsLocalAppLanguage", true);
    for (const std::string& odd : {files.folderEntry(), files.fifoEntry(),
                                   files.oversized(engine::FileUtils::kMaxAssetBytes), files.path("none")}) {
        LoadMultiLanguageTable(odd);
        if (towerPositions) broken("a table loaded from what is not a table file", odd);
        if (*ZelkMultiLanguageString("Play") != '\0') broken("a text with no table", odd);
    }
    engine::context().store().setBoolForKey("IsLocalAppLanguage", false);
    // A table that loads is kept for the process, and the device's language code finds its column.
    LoadMultiLanguageTable(files.write(
        "kept-table", "<plist><dict><key>Play</key><array><string>p</string></array></dict></plist>"));
    if (!towerPositions || !towerPositions->find("Play")) broken("a good table did not load", "kept-table");
    towerPositions = nullptr;
    if (LanguageIdForCode("en") != kEnglishLanguageID ||
        LanguageIdForCode("not a code") != kEnglishLanguageID)
        broken("a language code found another column", "en");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    quietContext();
    static const bool oddFilesChecked = (checkOddFiles(), true);
    (void)oddFilesChecked;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto table = MultiLanguageTable::parse(text, "the fuzz input");
    checkLoadPath(text, table.get());
    if (!table) return 0;
    size_t characters = 0;
    for (const std::string_view id : kLookedUp) {
        if (const std::vector<std::string>* strings = table->find(id)) {
            if (strings->size() > kEnglishLanguageID) characters += (*strings)[kEnglishLanguageID].size();
        }
    }
    // Handed out, so that the lookups are not optimised away.
    return characters == static_cast<size_t>(-1) ? -1 : 0;
}
