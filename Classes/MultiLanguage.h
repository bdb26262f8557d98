// Language ids and the string table. A language id is the position of its two-letter code in the
// game's alphabetical code list (13 is English, the fallback for every unknown code). The string
// table "MultiLanguage.plist" maps a text id to one string per language column; the game always
// reads the English column.
// Depends on: the engine's files, log and key-value store; the game globals.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kEnglishLanguageID = 13;
inline constexpr int kLanguageCount = 55;

// The id of a device language code: exact, case-sensitive match; 13 when the list does not hold it.
int LanguageIdForCode(std::string_view code);

// The loaded string table: text id -> the strings of its array, in column order.
class MultiLanguageTable {
public:
    // The table read from the XML property list text, or null (logged) when it is not a dict.
    static std::unique_ptr<MultiLanguageTable> parse(std::string_view text, std::string_view fileName);
    // The table of the asset file, or null (logged) when it is missing or unreadable.
    static std::unique_ptr<MultiLanguageTable> load(const std::string& fileName);

    // The strings under the text id, or null when the table has no array under it.
    const std::vector<std::string>* find(std::string_view key) const;
    size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> entries_;
};

// Loads the asset into the table the process keeps for good and points `towerPositions` at it
// (null when it could not be loaded). Tables loaded before stay alive, so strings handed out stay valid.
void LoadMultiLanguageTable(const std::string& fileName);

// The English text of the id; LanguageID follows the player's stored choice first. A missing table,
// an unknown id or an array shorter than 14 strings gives "" and one log line per id.
const char* ZelkMultiLanguageString(std::string key);
