/*
 * Writes trace events as one line of text, reads such lines back, and matches events against
 * patterns in the same notation. add() turns each value into text and decides once whether it
 * needs quotes; text() and parse() carry that flag out and back in. Patterns go through the same
 * parser, which is how matches() tells a bare * or $name from a quoted one that is meant
 * literally. A line that cannot be read gives an empty result and a reason.
 */
#include "engine/log/TraceEvent.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted value starting at text[pos] == '"'; moves pos past the closing quote.
bool readQuoted(std::string_view text, size_t& pos, std::string& out, std::string& error) {
    // The first step skips the opening quote. From there pos stands on the character being read,
    // and each exit with true leaves it just behind the closing quote.
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so it ends up as an
        // unterminated quote.
        if (++pos == text.size()) break;
        const char escaped = text[pos];
        if (escaped == '"' || escaped == '\\') {
            out += escaped;
        } else if (escaped == 'n') {
            out += '\n';
        } else if (escaped == 'x' && pos + 2 < text.size() && hexDigit(text[pos + 1]) >= 0 &&
                   hexDigit(text[pos + 2]) >= 0) {
            // "\x1f" gives 1 * 16 + 15 = 31. Both digits were checked to exist; pos moves over
            // them here and the loop steps past the last one.
            out += static_cast<char>(hexDigit(text[pos + 1]) * 16 + hexDigit(text[pos + 2]));
            pos += 2;
        } else {
            error = "unknown escape \\" + std::string(1, escaped);
            return false;
        }
    }
    error = "unterminated quote";
    return false;
}

// Text that would not read back as one bare word, or that a pattern reads as a wildcard or binding.
bool needsQuotes(std::string_view text) {
    // parse() refuses an empty bare value, so an empty text must be quoted. The empty test also
    // has to come before front(). A star inside a longer word, as in "a*b", needs no quotes.
    if (text.empty() || text == "*" || text.front() == '$') return true;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast keeps UTF-8 text bare.
        if (c == ' ' || c == '"' || c == '=' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return true;
    }
    return false;
}

// Callers may pass a null error when they do not want the reason.
bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

}  // namespace

std::string TraceValue::text() const {
    switch (type_) {
        case Type::Text:
            return std::string(text_);
        case Type::Signed:
            return std::to_string(signed_);
        case Type::Unsigned:
            return std::to_string(unsigned_);
        case Type::Truth:
            return truth_ ? "true" : "false";
        case Type::Real:
            break;
    }
    char buffer[32];
    // Six significant digits: 0.1234567 becomes "0.123457" and 1234567 becomes "1.23457e+06".
    // Patterns compare this text, so values that differ further down count as equal.
    std::snprintf(buffer, sizeof buffer, "%.6g", real_);
    return buffer;
}

// The inverse of readQuoted: each escape written here is one it accepts, so a change to one side
// needs the other. Control characters other than newline become two hex digits, a tab for instance
// \x09, which keeps an event on one line.
std::string traceQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string traceClassName(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc and belongs to the caller. On failure it is null, the
    // mangled name is used, and free accepts the null.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

TraceEvent& TraceEvent::add(std::string_view key, const TraceValue& value) {
    std::string text = value.text();
    const bool quoted = value.quoted() && needsQuotes(text);
    // Keys are not checked for repeats: a second field of the same name is stored and written, but
    // field() finds the first.
    fields_.push_back({std::string(key), std::move(text), quoted});
    return *this;
}

TraceEvent& TraceEvent::add(std::initializer_list<TraceArg> fields) {
    for (const TraceArg& arg : fields) add(arg.key, arg.value);
    return *this;
}

// The pointer leads into the field list, so a later add() may leave it dangling.
const TraceField* TraceEvent::field(std::string_view key) const {
    for (const TraceField& f : fields_) {
        if (f.key == key) return &f;
    }
    return nullptr;
}

// A missing field and an empty value look the same here; field() tells them apart.
std::string_view TraceEvent::operator[](std::string_view key) const {
    const TraceField* f = field(key);
    return f ? std::string_view(f->value) : std::string_view();
}

std::optional<double> TraceEvent::number(std::string_view key) const {
    const TraceField* f = field(key);
    if (!f) return std::nullopt;
    double value = 0;
    const char* end = f->value.data() + f->value.size();
    const auto [stop, error] = std::from_chars(f->value.data(), end, value);
    // The whole value has to be a number: "3px" stops early and gives nothing, as does a value out
    // of range.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<long long> TraceEvent::integer(std::string_view key) const {
    const TraceField* f = field(key);
    if (!f) return std::nullopt;
    long long value = 0;
    const char* end = f->value.data() + f->value.size();
    const auto [stop, error] = std::from_chars(f->value.data(), end, value);
    // A fraction is refused, not rounded: "2.0" stops at the point and gives nothing here, while
    // number() reads it as 2.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string TraceEvent::text() const {
    std::string out = kind_;
    for (const TraceField& f : fields_) {
        out += ' ';
        out += f.key;
        out += '=';
        out += f.quoted ? traceQuoted(f.value) : f.value;
    }
    return out;
}

// Words belong to the kind until the first field; after that each word must be a field. In "game
// step n=3" the first two words stop at a space and join as "game step", then n stops at '=' and
// takes the value 3. Runs of spaces between kind words shrink to one.
std::optional<TraceEvent> TraceEvent::parse(std::string_view text, std::string* error) {
    TraceEvent event;
    size_t pos = 0;
    bool inKind = true;
    while (true) {
        while (pos < text.size() && isSpace(text[pos])) ++pos;
        if (pos == text.size()) break;
        size_t end = pos;
        while (end < text.size() && !isSpace(text[end]) && text[end] != '=' && text[end] != '"') ++end;
        const std::string_view word = text.substr(pos, end - pos);
        // The word scan stops at a quote so that one outside a value is caught here. Columns in
        // the messages count from 1.
        if (end < text.size() && text[end] == '"') {
            fail(error, "a quote outside a value at column " + std::to_string(end + 1));
            return std::nullopt;
        }
        if (end == text.size() || text[end] != '=') {
            if (!inKind) {
                fail(error, "\"" + std::string(word) + "\" after the fields has no value");
                return std::nullopt;
            }
            if (!event.kind_.empty()) event.kind_ += ' ';
            event.kind_ += word;
            pos = end;
            continue;
        }
        inKind = false;
        if (word.empty()) {
            fail(error, "a field without a key at column " + std::to_string(pos + 1));
            return std::nullopt;
        }
        TraceField field{std::string(word), {}, false};
        pos = end + 1;
        if (pos < text.size() && text[pos] == '"') {
            std::string reason;
            if (!readQuoted(text, pos, field.value, reason)) {
                fail(error, "field " + field.key + ": " + reason);
                return std::nullopt;
            }
            field.quoted = true;
            // Without this check a="x"b=1 would pass as two fields with no space between them.
            if (pos < text.size() && !isSpace(text[pos])) {
                fail(error, "field " + field.key + ": text right after the closing quote");
                return std::nullopt;
            }
        } else {
            end = pos;
            while (end < text.size() && !isSpace(text[end])) ++end;
            field.value = std::string(text.substr(pos, end - pos));
            // The scan above stops at spaces alone, so a=b=c arrives here as the value "b=c" and
            // is refused; "a= b" arrives empty.
            if (field.value.empty() || field.value.find_first_of("\"=") != std::string::npos) {
                fail(error, "field " + field.key + ": a bare value must be one word without '\"' or '='");
                return std::nullopt;
            }
            pos = end;
        }
        event.fields_.push_back(std::move(field));
    }
    // Catches blank text as well as a line that starts with a field.
    if (event.kind_.empty()) {
        fail(error, "no kind before the fields");
        return std::nullopt;
    }
    return event;
}

TracePattern::TracePattern(std::string_view text, int) : text_(text) {
    std::optional<TraceEvent> parsed = TraceEvent::parse(text, &error_);
    // valid_ is not set on this path, and error_ holds the parser's reason.
    if (!parsed) return;
    fields_ = std::move(*parsed);
    valid_ = true;
}

TracePattern TracePattern::of(std::string_view kind, std::initializer_list<TraceArg> fields) {
    // Going through text and back keeps the quote flags, so a value that add() quoted, such as a
    // literal star, is compared as plain text and not as a wildcard.
    return TracePattern(TraceEvent(kind).add(fields).text(), 0);
}

bool TracePattern::matches(const TraceEvent& event, TraceBindings* bindings) const {
    if (!valid_) return false;
    const std::string& kind = event.kind();
    const std::string& wanted = fields_.kind();
    // The wanted kind must match whole words from the start: "game" matches "game step" but not
    // "gameover".
    if (!kind.starts_with(wanted) || (kind.size() > wanted.size() && kind[wanted.size()] != ' '))
        return false;
    std::vector<std::pair<std::string_view, std::string_view>> newBindings;
    for (const TraceField& want : fields_.fields()) {
        const TraceField* have = event.field(want.key);
        if (!have) return false;
        // A bare star accepts any value, but the field has to be there. Fields the pattern does
        // not name are ignored.
        if (!want.quoted && want.value == "*") continue;
        // Without bindings a $name is compared as ordinary text, and so is a lone "$", which has
        // no name to bind.
        if (!want.quoted && bindings && want.value.size() > 1 && want.value.front() == '$') {
            const auto bound = bindings->find(std::string_view(want.value).substr(1));
            if (bound == bindings->end()) {
                // Held back until all fields have matched, so a failed match leaves the caller's
                // bindings as they were. The views point into the pattern and the event, and
                // become owned strings at the end.
                newBindings.emplace_back(std::string_view(want.value).substr(1), have->value);
                continue;
            }
            if (bound->second != have->value) return false;
            continue;
        }
        // Compares text, not numbers: a pattern with n=3 does not match a value written 3.0.
        if (have->value != want.value) return false;
    }
    for (const auto& [name, value] : newBindings) bindings->emplace(std::string(name), std::string(value));
    return true;
}

}  // namespace engine
