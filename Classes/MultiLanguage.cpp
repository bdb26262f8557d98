// Depends on: tinyxml2; engine files, log and store; the game globals.
#include "MultiLanguage.h"

#include <tinyxml2.h>

#include <array>
#include <set>

#include "GameGlobals.h"
#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Turns an XML property list into a map from text id to strings, and answers text lookups from it.
// LoadMultiLanguageTable comes first: it reads and parses the asset, hands the table to a
// process-wide list and publishes a raw pointer to it in towerPositions. ZelkMultiLanguageString
// reads through that pointer and returns pointers into the stored strings, so a table has to
// outlive its lookups. Load failures end in a null table, and failed lookups in an empty text with
// a log line.
constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

// Every table loaded in this process; the newest is the one in use.
std::vector<std::unique_ptr<MultiLanguageTable>>& loadedTables() {
    // The list owns the tables through unique_ptr, so when the vector grows only the owning
    // pointers move. The tables keep their addresses, and towerPositions and returned texts stay
    // valid.
    static std::vector<std::unique_ptr<MultiLanguageTable>> tables;
    return tables;
}

// Logs a text id that has no usable English string, once per id.
void logMissingTextOnce(const std::string& key, const char* why) {
    static std::set<std::string, std::less<>> logged;
    // insert reports whether the id was new. The reason is not part of the key, so an id that
    // fails later for another reason is not logged again.
    if (logged.insert(key).second)
        engine::logError("MultiLanguage: no text for \"%s\" (%s)", key.c_str(), why);
}

}  // namespace

int LanguageIdForCode(std::string_view code) {
    // The index is the id, so inserting a code before "en" would shift it away from
    // kEnglishLanguageID. For example "es" gives 15, while "EN" matches nothing and gives 13.
    for (size_t id = 0; id < kLanguageCodes.size(); ++id) {
        if (kLanguageCodes[id] == code) return static_cast<int>(id);
    }
    return kEnglishLanguageID;
}

std::unique_ptr<MultiLanguageTable> MultiLanguageTable::parse(std::string_view text,
                                                              std::string_view fileName) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::logError("MultiLanguage: \"%.*s\" is not XML: %s", static_cast<int>(fileName.size()),
                         fileName.data(), document.ErrorStr());
        return nullptr;
    }
    const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement() : nullptr;
    if (!dict || std::string_view(dict->Name()) != "dict") {
        engine::logError("MultiLanguage: \"%.*s\" holds no dict", static_cast<int>(fileName.size()),
                         fileName.data());
        return nullptr;
    }
    auto table = std::make_unique<MultiLanguageTable>();
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        // The value is whatever element follows the key. If that is not an array, the key is
        // skipped and the loop goes on with the next one.
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value || std::string_view(value->Name()) != "array") continue;
        std::vector<std::string> strings;
        for (const tinyxml2::XMLElement* item = value->FirstChildElement(); item;
             item = item->NextSiblingElement()) {
            // A non-string item keeps its column, as an empty text.
            const char* itemText = std::string_view(item->Name()) == "string" ? item->GetText() : nullptr;
            strings.emplace_back(itemText ? itemText : "");
        }
        // The texts are copied into the table because the XML document dies when this method
        // returns. If a key occurs twice, the later array replaces the earlier one.
        table->entries_.insert_or_assign(key->GetText() ? key->GetText() : "", std::move(strings));
    }
    return table;
}

std::unique_ptr<MultiLanguageTable> MultiLanguageTable::load(const std::string& fileName) {
    const std::optional<std::string> text = engine::context().files().readFile(fileName);
    if (!text) {
        engine::logError("MultiLanguage: cannot read \"%s\"; every text lookup gives an empty text",
                         fileName.c_str());
        return nullptr;
    }
    return parse(*text, fileName);
}

const std::vector<std::string>* MultiLanguageTable::find(std::string_view key) const {
    // The map's transparent comparator accepts a string_view, so no temporary string is built.
    const auto entry = entries_.find(key);
    return entry == entries_.end() ? nullptr : &entry->second;
}

void LoadMultiLanguageTable(const std::string& fileName) {
    std::unique_ptr<MultiLanguageTable> table = MultiLanguageTable::load(fileName);
    // The raw pointer must be taken before the move below, which leaves `table` null.
    towerPositions = table.get();
    if (table) loadedTables().push_back(std::move(table));
}

const char* ZelkMultiLanguageString(std::string key) {
    engine::KeyValueStore& store = engine::context().store();
    // The stored choice is copied into LanguageID before the lookup, so it takes effect even when
    // the text is not found. With the flag off, LanguageID keeps its value.
    if (store.getBoolForKey(storekey::kIsLocalAppLanguage)) {
        LanguageID = store.getIntegerForKey(storekey::kMyMultiLanguageID);
    }
    if (!towerPositions) {
        logMissingTextOnce(key, "no string table");
        return "";
    }
    const std::vector<std::string>* strings = towerPositions->find(key);
    if (!strings) {
        logMissingTextOnce(key, "unknown text id");
        return "";
    }
    // Index 13 needs at least 14 strings: an array of 13 ends at index 12 and is refused here.
    if (strings->size() <= static_cast<size_t>(kEnglishLanguageID)) {
        logMissingTextOnce(key, "fewer than 14 strings");
        return "";
    }
    return (*strings)[kEnglishLanguageID].c_str();
}
