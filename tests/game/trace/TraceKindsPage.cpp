/*
 * Turns a Markdown page into a list of kinds with their field keys, and reports where that list
 * and the code's kinds differ. readTracePage does the parsing; pageProblems takes its result and
 * splits each code kind's field string with kindFields, so both sides are compared as ordered
 * lists of keys. No state is kept between calls.
 */
#include "TraceKindsPage.h"

#include <algorithm>

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

}  // namespace

std::vector<PageKind> readTracePage(std::string_view page) {
    std::vector<PageKind> kinds;
    bool inKind = false;
    while (!page.empty()) {
        const size_t end = page.find('\n');
        const std::string_view line = page.substr(0, end);
        page = end == std::string_view::npos ? std::string_view() : page.substr(end + 1);
        if (line.starts_with("### ")) {
            kinds.push_back({std::string(line.substr(4)), {}});
            inKind = true;
        } else if (line.starts_with("#")) {
            // Any other heading, such as "## Bells", closes the current kind, so bullets below it
            // are not taken as its fields.
            inKind = false;
        } else if (inKind && line.starts_with("- `")) {
            // In "- `who`: x" the key starts at 3 and the closing backtick is at 6, so substr(3,
            // 3) gives "who"; a bullet with no closing backtick is skipped.
            const size_t close = line.find('`', 3);
            if (close != std::string_view::npos) kinds.back().fields.emplace_back(line.substr(3, close - 3));
        }
    }
    return kinds;
}

std::vector<std::string> kindFields(const engine::trace::Kind& kind) {
    std::vector<std::string> fields;
    std::string_view rest = kind.fields;
    while (!rest.empty()) {
        const size_t end = rest.find_first_of(" |");
        // An empty string gives no keys, but two separators in a row would give an empty one.
        fields.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return fields;
}

std::vector<std::string> pageProblems(const std::vector<PageKind>& page,
                                      std::span<const engine::trace::Kind> kinds) {
    std::vector<std::string> problems;
    for (const engine::trace::Kind& kind : kinds) {
        // Finds the first heading of that name; the same keys in another order count as a
        // difference.
        const auto listed =
            std::find_if(page.begin(), page.end(), [&](const PageKind& p) { return p.name == kind.name; });
        if (listed == page.end()) {
            problems.push_back("\"" + std::string(kind.name) + "\" is written but the page does not list it");
        } else if (listed->fields != kindFields(kind)) {
            problems.push_back("\"" + std::string(kind.name) + "\" has the fields \"" +
                               joined(kindFields(kind)) + "\" but the page lists \"" +
                               joined(listed->fields) + "\"");
        }
    }
    for (auto listed = page.begin(); listed != page.end(); ++listed) {
        const auto same = [&](const PageKind& p) { return p.name == listed->name; };
        if (!engine::trace::findKind(kinds, listed->name))
            problems.push_back("the page lists \"" + listed->name + "\", which nothing writes");
        // Passes only at the first heading of a name, so one listed three times is reported once.
        if (std::find_if(page.begin(), listed, same) == listed && std::count_if(listed, page.end(), same) > 1)
            problems.push_back("the page lists \"" + listed->name + "\" more than once");
    }
    for (auto kind = kinds.begin(); kind != kinds.end(); ++kind) {
        // Skips a kind that has an equal one before it, so a repeat is reported once; this
        // compares whole Kind values, not just names.
        if (std::find(kinds.begin(), kind, *kind) != kind) continue;
        if (std::count(kind, kinds.end(), *kind) > 1)
            problems.push_back("\"" + std::string(kind->name) + "\" is named more than once");
    }
    return problems;
}
