// One event of the trace as a kind and named fields, its one-line text form, and patterns that match
// events. The text form, written by the engine and read back by tests and people:
//
//     effect start id=3 file="Phone ring.mp3" loop=false
//     skeleton set node=nurse track=1 clip=Walk_EB loop=true
//     game step n=3
//
// - The kind is the leading words ("effect start"): any text without spaces, '=' or '"'.
// - Then fields `key=value`, one space apart. Text values are written in double quotes (with \" \\ \n and
// \xNN escapes) when they hold a space,
//   '"', '=', '\\' or a control character, are empty, are `*` or begin with '$'; else bare, like
//   integers, reals ("%.6g") and truth values (true/false).
// - Read back, a value is its text without quotes: field "file" above is `Phone ring.mp3`.
// A pattern is written the same way and matches an event when its kind words begin the event's kind
// ("store" matches "store set" and "store flush", not "stored") and each of its fields is in the event
// with the same text; quotes are optional in a pattern (file=a.mp3 matches file="a.mp3"), a value `*`
// matches any value, and `$name` binds a value for later patterns (when the caller keeps bindings).
// Depends on: nothing but the standard library.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// A field value as a caller hands it over; only formatted when the event is built.
class TraceValue {
public:
    template <class T>
    requires std::convertible_to<const T&, std::string_view> TraceValue(const T& text)
        : type_(Type::Text), text_(text) {}
    template <std::integral T>
    TraceValue(T number) {
        if constexpr (std::same_as<T, bool>) {
            type_ = Type::Truth;
            truth_ = number;
        } else if constexpr (std::is_signed_v<T>) {
            type_ = Type::Signed;
            signed_ = number;
        } else {
            type_ = Type::Unsigned;
            unsigned_ = number;
        }
    }
    template <std::floating_point T>
    TraceValue(T number) : type_(Type::Real), real_(static_cast<double>(number)) {}

    // The value as it reads back (no quotes) and whether it is text (quoted when it needs to be).
    std::string text() const;
    bool quoted() const { return type_ == Type::Text; }

private:
    enum class Type { Text, Signed, Unsigned, Real, Truth };
    Type type_ = Type::Signed;
    std::string_view text_;
    union {
        long long signed_ = 0;
        unsigned long long unsigned_;
        double real_;
        bool truth_;
    };
};

// A key and value for calls that take a list: {{"n", 3}, {"name", "cord"}}.
struct TraceArg {
    std::string_view key;
    TraceValue value;
};

struct TraceField {
    std::string key;
    std::string value;  // without quotes
    bool quoted = false;
};

class TraceEvent {
public:
    TraceEvent() = default;
    explicit TraceEvent(std::string_view kind) : kind_(kind) {}

    // Appends a field (keys: no spaces, '=' or '"'); returns the event for chaining.
    TraceEvent& add(std::string_view key, const TraceValue& value);
    TraceEvent& add(std::initializer_list<TraceArg> fields);

    const std::string& kind() const { return kind_; }
    const std::vector<TraceField>& fields() const { return fields_; }
    bool has(std::string_view key) const { return field(key) != nullptr; }
    // The first field with the key, or null.
    const TraceField* field(std::string_view key) const;
    // The field's value, or "" when the event has no such field.
    std::string_view operator[](std::string_view key) const;
    // The field's value as a number; empty when absent or not wholly a number.
    std::optional<double> number(std::string_view key) const;
    std::optional<long long> integer(std::string_view key) const;

    // The one-line text form.
    std::string text() const;
    // Reads the text form; empty (and the reason in *error when given) when it is malformed.
    static std::optional<TraceEvent> parse(std::string_view text, std::string* error = nullptr);

private:
    std::string kind_;
    std::vector<TraceField> fields_;
};

// Values bound by `$name` in patterns, by name.
using TraceBindings = std::map<std::string, std::string, std::less<>>;

class TracePattern {
public:
    template <class T>
    requires std::convertible_to<const T&, std::string_view> TracePattern(const T& text)
        : TracePattern(std::string_view(text), 0) {}
    // The pattern of a kind and exact field values (quoted as needed): of("effect start", {{"file", f}}).
    static TracePattern of(std::string_view kind, std::initializer_list<TraceArg> fields = {});

    // False when the text is not a trace line; error() says why, and nothing matches.
    bool valid() const { return valid_; }
    const std::string& error() const { return error_; }
    const std::string& text() const { return text_; }

    // True when the event matches. With bindings, `$name` values must equal a bound value or bind it
    // (bindings change only when the whole pattern matches).
    bool matches(const TraceEvent& event, TraceBindings* bindings = nullptr) const;

private:
    TracePattern(std::string_view text, int);
    std::string text_;
    std::vector<std::string> kindWords_;
    TraceEvent fields_;
    bool valid_ = false;
    std::string error_;
};

// The text in trace quotes, with escapes.
std::string traceQuoted(std::string_view text);
// The readable class name of a type ("Main_Screen", "engine::Layer"), for trace fields.
std::string traceClassName(const std::type_info& type);

}  // namespace engine
