// Depends on: platform/DeviceLanguage.
#include "engine/platform/DeviceLanguage.h"

#include <cstdlib>

namespace engine {

namespace {

// Compares plain ranges, so the answer does not depend on the C locale.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string languageCodeFromLocale(std::string_view locale) {
    size_t length = 0;
    while (length < locale.size() && isAsciiLetter(locale[length])) ++length;
    // The letters must fill the name or stop at a locale separator, so "en1" is refused and not
    // read as "en".
    const bool endsThere = length == locale.size() || locale[length] == '_' || locale[length] == '-' ||
                           locale[length] == '.' || locale[length] == '@';
    if (length < 2 || length > 3 || !endsThere) return {};
    std::string code(locale.substr(0, length));
    for (char& c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // "C" is one letter and so already refused; "POSIX" is five.
    return code;
}

std::string languageCodeFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides even when it names no language: LC_ALL=C with
        // LANG=fr_FR.UTF-8 gives an empty code, and DeviceLanguage::code() then falls back to
        // "en".
        if (value && *value) return languageCodeFromLocale(value);
    }
    return {};
}

std::string DeviceLanguage::code() const {
    if (!override_.empty()) return override_;
    std::string code = languageCodeFromEnvironment();
    return code.empty() ? std::string(kFallback) : code;
}

}  // namespace engine
