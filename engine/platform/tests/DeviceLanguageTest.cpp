// The device language from locale names and the environment, and its override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/DeviceLanguage.h"

namespace {

// Checks languageCodeFromLocale() on its own, then DeviceLanguage::code() under a controlled
// environment. The tests that depend on the environment first build a LocaleEnvironment, which
// sets the three locale variables and restores them when it goes out of scope, so the machine's
// own locale cannot change the results. The last test lays an override over the environment and
// takes it away again.
TEST(DeviceLanguage, LocaleNamesGiveTheirLowerCaseLanguageCode) {
    // The expected code ends at the first _, -, . or @ and has two or three letters: "x_Y" is too
    // short, "french" too long and "fr1_FR" holds a digit, so these give an empty string.
    const std::map<std::string, std::string> cases = {
        {"fr_FR.UTF-8", "fr"}, {"de_DE", "de"},         {"zh_CN.GB18030", "zh"},
        {"pt-BR", "pt"},       {"sr@latin", "sr"},      {"ja", "ja"},
        {"EN_us", "en"},       {"fil_PH.UTF-8", "fil"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},           {"", ""},
        {"x_Y", ""},           {"12_34", ""},           {"french", ""},
        {"fr1_FR", ""},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(engine::languageCodeFromLocale(locale), code) << locale;
}

// Sets the three variables for one test and puts back what was there.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) {
            // The value is copied, as a later setenv may invalidate getenv's pointer. nullopt
            // records a variable that was unset, which differs from one set to an empty string.
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    static void set(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceLanguage, TheFirstSetVariableOfLcAllLcMessagesAndLangDecides) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        std::string code;
    };
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
        {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "de"},
        {"ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ja"},
        {"", "", "ko_KR", "ko"},              // empty counts as unset
        {"C", nullptr, "fr_FR.UTF-8", "en"},  // LC_ALL=C names no language: the fallback
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so the old values are back before the next case saves
        // them.
        LocaleEnvironment environment(c.all, c.messages, c.lang);
        EXPECT_EQ(engine::DeviceLanguage().code(), c.code)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(DeviceLanguage, TheOverrideWinsExactlyAsGivenUntilCleared) {
    LocaleEnvironment environment(nullptr, nullptr, "fr_FR.UTF-8");
    engine::DeviceLanguage language;
    language.setOverride("hr");
    EXPECT_EQ(language.code(), "hr");
    language.setOverride("FR");  // as given: the game's table then does not know it
    EXPECT_EQ(language.code(), "FR");
    // An empty override clears it, and the same object answers from LANG again.
    language.setOverride("");
    EXPECT_EQ(language.code(), "fr");
}

}  // namespace
