// Reads docs/trace.md's list of kinds and compares it with the kinds the code names. The page gives
// each kind as a "### <kind>" heading and its fields as "- `<key>`: ..." bullets under it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/TraceKinds.h"

struct PageKind {
    std::string name;
    std::vector<std::string> fields;  // in the page's order
};

std::vector<PageKind> readTracePage(std::string_view page);

// Every difference between the page and the kinds, one plain sentence each; empty when they agree.
std::vector<std::string> pageProblems(const std::vector<PageKind>& page,
                                      std::span<const engine::trace::Kind> kinds);

// The field keys a kind lists, "a|b" read as two keys.
std::vector<std::string> kindFields(const engine::trace::Kind& kind);
