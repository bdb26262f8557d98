// The store's file format: an XML property list holding one dict of booleans, integers, reals and
// strings, written for a person to read and parsed back exactly.
// Depends on: tinyxml2.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<bool, int, float, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

// True when the file reads the text back byte for byte: UTF-8 without the characters XML 1.0 cannot
// hold at all (NUL, the controls other than tab, line feed and carriage return, U+FFFE and U+FFFF).
bool isStorableText(std::string_view text);

// The whole file: XML preamble, DOCTYPE, plist, dict, one entry per key in key order.
std::string writeStorePlist(const StoreEntries& entries);

// The entries of a store file, or nothing (with the reason in `error`) when the text is not a property
// list whose one value is a dict of <true/>, <false/>, <integer> (32-bit), <real> and <string> values.
// Duplicate keys: the last one wins. An entry whose key or string the writer would refuse (see
// isStorableText; a reference such as "&#0;" counts as the character it names) is left out, its key
// added to `refusedKeys`.
std::optional<StoreEntries> parseStorePlist(std::string_view text, std::string* error,
                                            std::vector<std::string>* refusedKeys = nullptr);

}  // namespace engine
