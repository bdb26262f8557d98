/*
 * Builds patterns from a kind's name and looks up kinds and field keys. Both lookups are linear
 * scans that compare whole names, so a prefix finds nothing.
 */
#include "engine/log/TraceKinds.h"

#include <string>

namespace engine::trace {

TracePattern Kind::operator()(std::string_view patternFields) const {
    if (patternFields.empty()) return TracePattern(name);
    return TracePattern(std::string(name) + " " + std::string(patternFields));
}

const Kind* findKind(std::span<const Kind> kinds, std::string_view name) {
    for (const Kind& kind : kinds) {
        if (kind.name == name) return &kind;
    }
    return nullptr;
}

bool hasField(const Kind& kind, std::string_view key) {
    std::string_view rest = kind.fields;
    while (!rest.empty()) {
        // Splitting at '|' too makes "key bool|integer" yield key, bool and integer as separate
        // words.
        const size_t end = rest.find_first_of(" |");
        const std::string_view word = rest.substr(0, end);
        if (word == "..." || word == key) return true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}

}  // namespace engine::trace
