// Fuzz entry for the string table reader: a text is a table or a logged refusal, never a crash, and
// every text id the game looks up can be read from what loads (its English column when there is one).
// Depends on: the game's string table; the engine context (for the log).
#include <cstdint>
#include <string>
#include <string_view>

#include "MultiLanguage.h"
#include "engine/context/Context.h"

namespace {

engine::Context& quietContext() {
    static engine::Context context;
    static const bool quiet = [] {
        context.log().setEcho(false);
        context.log().setCapture(false);
        return true;
    }();
    (void)quiet;
    return context;
}

// Text ids of the shipped table, and two that no table has.
constexpr std::string_view kLookedUp[] = {"Enter", "Play", "Loading", "", "\xff"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    quietContext();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto table = MultiLanguageTable::parse(text, "the fuzz input");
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
