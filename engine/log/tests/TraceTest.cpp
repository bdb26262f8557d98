// The trace line format read and written, patterns over it, the trace's queries and file lines, and the
// named kinds as writers and readers use them.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Trace.h"
#include "engine/log/TraceKinds.h"

namespace {

using engine::Trace;
using engine::TraceEvent;
using engine::TraceLine;
using engine::TracePattern;

// Each row is parsed, checked field by field and written out again. The last check compares the
// whole text, so a row must already be in the form the writer produces: quotes only where a value
// needs them, and one space between fields.
TEST(TraceEvent, ParsesKindAndFieldsAndWritesTheSameTextBack) {
    struct Case {
        const char* text;
        const char* kind;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // The raw-string row spells its escapes out as the trace line holds them, while the expected
    // value beside it contains the real quote, newline, backslash and byte 1.
    const Case cases[] = {
        {"input off", "input off", {}},
        {"effect start id=3 file=\"Phone ring.mp3\" loop=false",
         "effect start",
         {{"id", "3"}, {"file", "Phone ring.mp3"}, {"loop", "false"}}},
        {"store set key=LanguageID integer=19", "store set", {{"key", "LanguageID"}, {"integer", "19"}}},
        {R"(store set key=odd string="say \"hi\"\n\\ \x01")",
         "store set",
         {{"key", "odd"}, {"string", "say \"hi\"\n\\ \x01"}}},
        {R"(message box title="" text="a=b")", "message box", {{"title", ""}, {"text", "a=b"}}},
        {"game step=3", "game", {{"step", "3"}}},
        {"touch began x=396.5 y=-2 by=Main_Screen,SettingPanel",
         "touch began",
         {{"x", "396.5"}, {"y", "-2"}, {"by", "Main_Screen,SettingPanel"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<TraceEvent> event = TraceEvent::parse(c.text, &error);
        ASSERT_TRUE(event.has_value()) << error;
        EXPECT_EQ(event->kind(), c.kind);
        // The loop below indexes both lists by the expected count, so a length mismatch has to end
        // the test here instead of reading past the end of the parsed fields.
        ASSERT_EQ(event->fields().size(), c.fields.size());
        for (size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(event->fields()[i].key, c.fields[i].first);
            EXPECT_EQ(event->fields()[i].value, c.fields[i].second);
        }
        EXPECT_EQ(event->text(), c.text);
    }
}

TEST(TraceEvent, MalformedLinesAreRefusedWithAReason) {
    // Blank text and "id=3" have no kind, "id=" has a bare empty value, and "loop" is a plain word
    // after the fields have begun. The rest are quotes left open, followed by more text, or placed
    // inside a bare value or the kind, then a missing key and the unknown escape \q.
    for (const char* text : {"", "   ", "id=3", "effect start id=", "effect id=3 loop", "a b=\"open",
                             "a b=\"x\"y", "a b=x\"y", "a \"quoted kind\"", "a =3", R"(a b="\q")"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(TraceEvent::parse(text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(TraceEvent, BuiltFieldsAreQuotedOnlyWhenTheyMustBeAndReadBackAsGiven) {
    // The values cover the ways a TraceValue is built. 0.82f widens to a double slightly off 0.82,
    // and "%.6g" rounds it back to 0.82 in the text; 4000000000u is above the signed 32-bit range,
    // so it must stay unsigned. The last three are quoted because bare they would be nothing, a
    // wildcard or a binding.
    const TraceEvent event = TraceEvent("skeleton set")
                                 .add("node", "nurse")
                                 .add("clip", "Walk EB")
                                 .add("track", 1)
                                 .add("loop", true)
                                 .add("scale", 0.82f)
                                 .add("id", 4000000000u)
                                 .add("empty", "")
                                 .add("star", "*")
                                 .add("dollar", "$x");
    EXPECT_EQ(event.text(),
              R"(skeleton set node=nurse clip="Walk EB" track=1 loop=true scale=0.82 id=4000000000 empty="")"
              R"( star="*" dollar="$x")");
    EXPECT_EQ(event["clip"], "Walk EB");
    // An absent field and the field "empty" both read as "", so only has() or field() can tell
    // them apart.
    EXPECT_EQ(event["missing"], "");
    EXPECT_EQ(event.integer("id"), 4000000000LL);
    // The number is read from the stored text "0.82", so it equals the double 0.82 and not the
    // widened float.
    EXPECT_DOUBLE_EQ(*event.number("scale"), 0.82);
    EXPECT_FALSE(event.number("clip").has_value());
    EXPECT_FALSE(event.integer("scale").has_value());
    EXPECT_EQ(TraceEvent::parse(event.text())->text(), event.text());
}

TEST(TracePattern, MatchesKindWordsAndTheFieldsItNames) {
    const TraceEvent start = *TraceEvent::parse(R"(effect start id=3 file="Phone ring.mp3" loop=false)");
    const TraceEvent flush = *TraceEvent::parse("store flush");
    struct Case {
        const char* pattern;
        bool matchesStart;
        bool matchesFlush;
    };
    const Case cases[] = {
        {"effect", true, false},
        {"effect start", true, false},
        {"effect sta", false, false},  // words, not characters
        {"effects", false, false},
        {"store", false, true},
        {R"(effect start file="Phone ring.mp3")", true, false},
        {"effect start loop=false id=3", true, false},  // any order
        {"effect start id=4", false, false},
        {"effect start volume=*", false, false},  // the field must be there
        {"effect start file=*", true, false},
        {R"(effect start file="*")", false, false},  // a quoted star is a star
        {"effect start file=Phone", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const TracePattern pattern(c.pattern);
        // An invalid pattern matches nothing, so without this check a row expecting false twice
        // would pass for the wrong reason.
        ASSERT_TRUE(pattern.valid()) << pattern.error();
        EXPECT_EQ(pattern.matches(start), c.matchesStart);
        EXPECT_EQ(pattern.matches(flush), c.matchesFlush);
    }
    const TracePattern broken("effect start file=\"open");
    EXPECT_FALSE(broken.valid());
    EXPECT_FALSE(broken.matches(start));
    // The value is passed without quotes although it holds a space; of() adds them as needed.
    EXPECT_TRUE(TracePattern::of("effect start", {{"file", "Phone ring.mp3"}}).matches(start));
}

TEST(TracePattern, BindingsCarryAValueFromOneLineToTheNext) {
    const TraceEvent first = *TraceEvent::parse("effect start id=7 file=a.mp3");
    const TraceEvent other = *TraceEvent::parse("effect stop id=8 by=stop");
    const TraceEvent same = *TraceEvent::parse("effect stop id=7 by=stop");
    engine::TraceBindings bindings;
    // The id alone could bind sound to 7, but b.mp3 differs from the event's a.mp3, so the pattern
    // fails as a whole and the map must stay empty.
    EXPECT_FALSE(TracePattern("effect start id=$sound file=b.mp3").matches(first, &bindings));
    EXPECT_TRUE(bindings.empty()) << "a failed match binds nothing";
    EXPECT_TRUE(TracePattern("effect start id=$sound").matches(first, &bindings));
    EXPECT_EQ(bindings.at("sound"), "7");
    // By now sound holds 7, so $sound acts as an exact value: id=8 is refused here and id=7 is
    // accepted on the next line.
    EXPECT_FALSE(TracePattern("effect stop id=$sound").matches(other, &bindings));
    EXPECT_TRUE(TracePattern("effect stop id=$sound").matches(same, &bindings));
}

// Gives each test its own trace with capture already on, so recorded lines are kept for the
// queries.
class TraceTest : public ::testing::Test {
protected:
    TraceTest() { trace_.setCapture(true); }
    // Sets the clock before recording, so the line carries this frame and its time at 60 frames a
    // second: frame 30 is 0.5 seconds. The parse result is dereferenced unchecked, so the text
    // must be well formed.
    void at(uint64_t frame, const char* text) {
        trace_.setClock(frame, static_cast<double>(frame) / 60.0);
        trace_.record(*TraceEvent::parse(text));
    }
    Trace trace_;
};

TEST_F(TraceTest, QueriesFindCountAndListMatchingLines) {
    at(1, "scene replaced scene=SplashScreen");
    at(30, "effect start id=1 file=a.mp3 loop=false");
    at(30, "store set key=music bool=true");
    at(31, "store flush");
    at(60, "effect start id=2 file=b.mp3 loop=true");
    EXPECT_EQ(trace_.count("effect start"), 2u);
    // The second argument is the line index to start from. The effect starts sit at indexes 1 and
    // 4, so counting from 2 leaves one.
    EXPECT_EQ(trace_.count("effect start", 2), 1u);
    EXPECT_EQ(trace_.find("store"), 2u);
    // The starting index is itself searched: the flush at index 3 is found when the search begins
    // at 3.
    EXPECT_EQ(trace_.find("store", 3), 3u);
    EXPECT_EQ(trace_.find("music start"), Trace::npos);
    ASSERT_NE(trace_.first("effect start loop=true"), nullptr);
    EXPECT_EQ(trace_.first("effect start loop=true")->frame, 60u);
    EXPECT_EQ(trace_.texts("store"),
              (std::vector<std::string>{"store set key=music bool=true", "store flush"}));
    EXPECT_EQ(trace_.all("effect").size(), 2u);
    EXPECT_EQ(trace_.count("effect start file=\"open"), 0u) << "a malformed pattern matches nothing";
}

TEST_F(TraceTest, GameEventsAreRecordedOnlyWhenSomeoneListens) {
    // The step with n=3 falls while capture is off and must be missing from the list below, even
    // though capture is turned on afterwards.
    trace_.setCapture(false);
    trace_.game("step", {{"n", 3}});
    trace_.setCapture(true);
    trace_.game("hint shown", {{"target", "scissors"}, {"after", 2.5}});
    // With an empty name the kind is just "game", with no trailing space before the field.
    trace_.game("", {{"step", 4}});
    EXPECT_EQ(trace_.texts("game"),
              (std::vector<std::string>{"game hint shown target=scissors after=2.5", "game step=4"}));
}

TEST_F(TraceTest, ANamedKindWritesItsLinesAndMatchesThem) {
    namespace trace = engine::trace;
    trace_.setCapture(false);
    trace_.record(trace::kSceneReplaced, {{"scene", "Hidden"}});  // no one listens: nothing is built
    trace_.setCapture(true);
    trace_.record(trace::kSceneReplaced, {{"scene", "Main_Screen"}});
    trace_.record(TraceEvent(trace::kEffectStart).add({{"id", 4}, {"file", "a b.mp3"}, {"loop", false}}));
    std::vector<std::string> texts;
    for (const TraceLine& line : trace_.lines()) texts.push_back(line.text());
    EXPECT_EQ(texts, (std::vector<std::string>{R"(scene replaced scene=Main_Screen)",
                                               R"(effect start id=4 file="a b.mp3" loop=false)"}));
    // Compares the line's kind with the Kind's name alone; its field list plays no part.
    EXPECT_TRUE(trace_.lines()[0].kind() == trace::kSceneReplaced);
    EXPECT_FALSE(trace_.lines()[1].kind() == trace::kEffectStop);
    // Called without fields, the kind gives a pattern of its name only, which matches whatever
    // scene the line holds.
    EXPECT_EQ(trace_.count(trace::kSceneReplaced()), 1u);
    EXPECT_EQ(trace_.count(trace::kSceneReplaced("scene=Main_Screen")), 1u);
    EXPECT_EQ(trace_.count(trace::kSceneReplaced("scene=Brith_care")), 0u);
    EXPECT_EQ(trace_.count(trace::kEffectStart(R"(file="a b.mp3" id=*)")), 1u);
    // The fields are joined to the name before parsing, so an unclosed quote in them makes the
    // whole pattern invalid.
    EXPECT_FALSE(trace::kEffectStart("file=\"open").valid());
}

TEST(TraceKinds, FieldsAndKindsAreLookedUpByName) {
    namespace trace = engine::trace;
    struct Case {
        // Held by reference, so a row needs a kind that outlives the table; the named kinds and
        // the static kOpen do.
        const trace::Kind& kind;
        const char* key;
        bool has;
    };
    // The "..." in the middle makes hasField accept any key, including "anything", which the list
    // does not name.
    static constexpr trace::Kind kOpen{"shell call", "op ... java"};
    const Case cases[] = {
        {trace::kEffectStart, "file", true}, {trace::kEffectStart, "fil", false},
        {trace::kStoreSet, "key", true},     {trace::kStoreSet, "real", true},
        {trace::kStoreSet, "string", true},  {trace::kStoreSet, "text", false},
        {trace::kInputOn, "by", false},      {kOpen, "anything", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trace::hasField(c.kind, c.key), c.has) << c.kind.name << " " << c.key;
    const trace::Kind* flush = trace::findKind(trace::kEngineKinds, "store flush");
    ASSERT_NE(flush, nullptr);
    EXPECT_TRUE(*flush == trace::kStoreFlush);
    EXPECT_EQ(trace::findKind(trace::kEngineKinds, "store"), nullptr) << "a whole kind, not its first words";
}

TEST_F(TraceTest, FileLinesCarryFrameAndTimeAndReadBack) {
    at(31, "input on");
    const std::string written = Trace::fileLine(trace_.lines()[0]);
    // Frame 31 is 31/60 = 0.51666... seconds, written with four decimals.
    EXPECT_EQ(written, "    31    0.5167 input on");
    const std::optional<TraceLine> read = Trace::parseFileLine(written);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->frame, 31u);
    // The time comes back as the rounded 0.5167, so a round trip through the file loses the digits
    // beyond the fourth decimal.
    EXPECT_DOUBLE_EQ(read->time, 0.5167);
    EXPECT_EQ(read->kind(), "input on");
    // In order: nothing at all, no frame or time, no time, no event, a frame that is not a number,
    // and an event without a kind.
    for (const char* bad : {"", "input on", "31 input on", "31 0.5", "x 0.5 input on", "31 0.5 id=3"}) {
        std::string error;
        EXPECT_FALSE(Trace::parseFileLine(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
