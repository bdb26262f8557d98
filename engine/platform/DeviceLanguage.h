// The device's language as a short lower-case code ("fr"), which the game maps to its language ids.
// On the desktop it comes from the locale in the environment: LC_ALL, then LC_MESSAGES, then LANG, the
// first that is set and not empty (the POSIX order), unless an override is set (the launcher's --lang).
// Depends on: nothing but the standard library.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The language code of a locale name, lower-cased: "fr_FR.UTF-8" gives "fr", "pt-BR" gives "pt",
// "sr@latin" gives "sr". Empty for "C", "POSIX" and names that do not start with a 2- or 3-letter code.
std::string languageCodeFromLocale(std::string_view locale);

// The code of the environment's locale (see above); empty when the locale names no language.
std::string languageCodeFromEnvironment();

class DeviceLanguage {
public:
    // The code used when nothing names a language.
    static constexpr std::string_view kFallback = "en";

    // The override when one is set, else the environment's code, else kFallback.
    std::string code() const;
    // Replaces the environment's answer with this code, exactly as given; empty clears the override.
    void setOverride(std::string code) { override_ = std::move(code); }
    const std::string& overrideCode() const { return override_; }

private:
    std::string override_;
};

}  // namespace engine
