// The trace's kinds as the code names them (engine and game), held to docs/trace.md both ways, and the
// story's whole trace held to them: a kind or field written that the page does not describe fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameTraceKinds.h"
#include "TraceKindsPage.h"
#include "engine/log/Trace.h"
#include "engine/log/TraceKinds.h"

namespace {

using engine::trace::Kind;

// A file that cannot be opened gives an empty string, which the caller has to check for.
std::string fileText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Engine kinds come first, then the game's. Repeats are kept, so pageProblems can still report a
// kind that both lists hold.
std::vector<Kind> everyKind() {
    std::vector<Kind> kinds(std::begin(engine::trace::kEngineKinds), std::end(engine::trace::kEngineKinds));
    kinds.insert(kinds.end(), std::begin(game_trace::kGameKinds), std::end(game_trace::kGameKinds));
    return kinds;
}

// No lines give "", so a test can compare the result with "" and, when it fails, show each problem
// on its own line.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(TraceKinds, ThePageDescribesEveryKindWithItsFieldsAndNothingElse) {
    const std::string page = fileText(TRACE_PAGE);
    // Stops here on an unreadable page; otherwise every kind would be reported as not listed.
    ASSERT_FALSE(page.empty()) << "cannot read " << TRACE_PAGE;
    const std::vector<PageKind> listed = readTracePage(page);
    EXPECT_EQ(listed.size(), everyKind().size());
    EXPECT_EQ(joinedLines(pageProblems(listed, everyKind())), "");
}

// The check itself, on small pages: each way the page and the code can part.
TEST(TraceKinds, TheCheckFindsEveryWayThePageAndTheCodePart) {
    static constexpr Kind kinds[] = {{"door open", "who"}, {"door shut", ""}};
    struct Case {
        const char* page;
        std::vector<std::string> problems;
    };
    // Problems are compared in order: differences found from the code's kinds come before those
    // found from the page. In the fourth page the bullet sits under the wrong heading, so both
    // kinds differ; in the fifth "## Bells" ends "door shut", so the bullet after it is ignored
    // and nothing is reported.
    const Case cases[] = {
        {"### door open\n- `who`: who\n### door shut\nIt shut.\n", {}},
        {"## Doors\n### door open\n- `who`: who\n",
         {"\"door shut\" is written but the page does not list it"}},
        {"### door open\n- `who`: x\n### door shut\n### door bell\n",
         {"the page lists \"door bell\", which nothing writes"}},
        {"### door open\n### door shut\n- `who`: x\n",
         {"\"door open\" has the fields \"who\" but the page lists \"\"",
          "\"door shut\" has the fields \"\" but the page lists \"who\""}},
        {"### door open\n- `who`: x\n### door shut\n## Bells\n- `who`: not a field of door shut\n", {}},
        {"### door open\n- `who`: x\n### door shut\n### door open\n- `who`: x\n",
         {"the page lists \"door open\" more than once"}},
    };
    for (const Case& c : cases) EXPECT_EQ(pageProblems(readTracePage(c.page), kinds), c.problems) << c.page;

    static constexpr Kind twice[] = {{"door open", "who"}, {"door open", "who"}};
    // Both equal kinds match the single heading and its field, so the repeat in the code is the
    // only problem left.
    EXPECT_EQ(pageProblems(readTracePage("### door open\n- `who`: x\n"), twice),
              std::vector<std::string>{"\"door open\" is named more than once"});
}

TEST(TraceKinds, TheStoryWritesOnlyKindsAndFieldsThePageDescribes) {
    const std::vector<Kind> kinds = everyKind();
    std::ifstream story(STORY_TRACE);
    ASSERT_TRUE(story) << "cannot read " << STORY_TRACE;
    std::string text;
    size_t lines = 0;
    std::vector<std::string> problems;
    while (std::getline(story, text)) {
        // Counts every line read, including those that fail to parse below.
        ++lines;
        std::string error;
        const std::optional<engine::TraceLine> line = engine::Trace::parseFileLine(text, &error);
        // Problems are gathered rather than asserted one by one, so a single run shows all the bad
        // lines.
        if (!line) {
            problems.push_back(text + ": " + error);
            continue;
        }
        const Kind* kind = engine::trace::findKind(kinds, line->kind());
        if (!kind) {
            problems.push_back(text + ": no such kind");
            continue;
        }
        for (const engine::TraceField& field : line->fields()) {
            // Checks one direction only: a field that is written must be declared, but a declared
            // field absent from the line is no problem here.
            if (!engine::trace::hasField(*kind, field.key))
                problems.push_back(text + ": no field " + field.key);
        }
    }
    // Without this an empty or cut-short trace would pass, having no lines to find problems in; at
    // least 701 are needed.
    EXPECT_GT(lines, 700u);
    EXPECT_EQ(joinedLines(problems), "");
}

}  // namespace
