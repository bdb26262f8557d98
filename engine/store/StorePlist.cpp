// Depends on: store/StorePlist, tinyxml2.
#include "engine/store/StorePlist.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstdio>
#include <limits>
#include <utility>

namespace engine {

namespace {

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Escapes for element text. XML readers drop '\r' and whitespace-only text unless written as references.
void appendEscaped(std::string& out, std::string_view text) {
    // Starts false for empty text, which writes nothing. The flag asks whether the whole text is
    // whitespace, as only then would a reader drop it.
    bool allSpace = !text.empty();
    for (char c : text) allSpace = allSpace && isXmlSpace(c);
    bool first = true;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            // Of the characters below 0x20, isStorableText lets only tab, line feed and carriage
            // return through, so in stored text the first condition means '\r', written as
            // "&#13;". In all-space text one reference is enough to keep the rest: two spaces
            // become "&#32;" and a plain space.
            out += "&gt;";
        } else if ((byte < 0x20 && c != '\t' && c != '\n') || (allSpace && first)) {
            char reference[8];
            std::snprintf(reference, sizeof reference, "&#%u;", byte);
            out += reference;
        } else {
            out += c;
        }
        first = false;
    }
}

std::string formatReal(float value) {
    char buffer[64];
    // Without a precision to_chars writes the shortest digits that read back as the same float, so
    // 0.1f is "0.1", and it ignores the locale. The buffer is far longer than any such text, so
    // the result's error code is not looked at.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Returns a view into the caller's text, which has to outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// U+20AC takes the three-byte branch: 0xe0 | 2, 0x80 | 2 and 0x80 | 0x2c give e2 82 ac. Surrogates
// are encoded like any other number, so "&#xD800;" becomes ed a0 80, which isStorableText refuses
// later.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// The character a reference names ("#65", "#x41", "amp"...), or nothing for a name XML does not define
// (kept as it stands, as XML readers do). A number beyond Unicode reads as NUL, which no text may hold.
std::optional<char32_t> referencedCharacter(std::string_view name) {
    constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kNamed) {
        if (name == entity) return static_cast<char32_t>(c);
    }
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    // Only a lower-case 'x' means hexadecimal. "#X41" is taken as decimal, fails at the 'X' and is
    // kept as it stands.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // from_chars stops at the first character that is not a digit, so "#12a" is caught by
    // comparing the end pointer. On overflow it still moves past all the digits, so a number too
    // large gets through to the next line.
    if (digits.empty() || result.ptr != digits.data() + digits.size()) return std::nullopt;
    // Both "#99999999999", which overflows, and "#x110000", which fits but lies beyond Unicode,
    // give 0. That makes isStorableText refuse the entry, where an empty result would keep the
    // reference as literal text.
    return result.ec == std::errc() && code <= 0x10ffff ? code : 0;
}

// Element text with its references resolved. The document is parsed with references left as they are,
// so that one naming NUL or a control character is seen here instead of cutting the text short.
void appendResolved(std::string& out, std::string_view raw) {
    for (size_t i = 0; i < raw.size();) {
        const size_t end = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
        const auto code = end == std::string_view::npos ? std::nullopt
                                                        : referencedCharacter(raw.substr(i + 1, end - i - 1));
        // Only the '&' is copied and the scan resumes right after it, so a stray one does not hide
        // a real reference: "&&amp;" first tries the name "&amp", fails, and then resolves
        // "&amp;", giving "&&".
        if (!code) {
            out += raw[i++];
            continue;
        }
        appendUtf8(out, *code);
        // Skipping past the ';' means resolved text is not scanned again: "&amp;lt;" gives the
        // text "&lt;" and not "<".
        i = end + 1;
    }
}

// All text inside the element (CDATA sections as they stand), with references resolved.
std::string elementText(const tinyxml2::XMLElement& element) {
    std::string text;
    for (const tinyxml2::XMLNode* node = element.FirstChild(); node; node = node->NextSibling()) {
        const tinyxml2::XMLText* part = node->ToText();
        // Comments split the text into several nodes, and the pieces are joined: "ab<!--x-->cd"
        // gives "abcd". Child elements are passed over together with the text inside them.
        if (!part) continue;
        if (part->CData())
            text += part->Value();
        else
            appendResolved(text, part->Value());
    }
    return text;
}

std::optional<int> parseInteger(std::string_view text) {
    text = trimmed(text);
    // from_chars does not accept a leading '+'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "12abc" is refused and not read as 12.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    // Parsing into a long long lets 2147483648 arrive here whole and be refused by the range test;
    // a number too long even for that has already failed with an error code.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> parseReal(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    // "inf", as formatReal writes infinity, is accepted. A number outside the float range, such as
    // 1e50, is an error here and is not turned into infinity.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// A false result makes parseStorePlist give up the whole file, unlike text that isStorableText
// refuses, which costs only its own entry. Strings are therefore taken unchecked here and tested
// by the caller.
bool parseValue(const tinyxml2::XMLElement& element, StoreValue& value, std::string* error) {
    const std::string_view type = element.Name();
    if (type == "true" || type == "false") {
        value = type == "true";
        return true;
    }
    if (type == "integer") {
        const auto number = parseInteger(elementText(element));
        if (!number) return fail(error, "an <integer> that is not a 32-bit decimal number");
        value = *number;
        return true;
    }
    if (type == "real") {
        const auto number = parseReal(elementText(element));
        if (!number) return fail(error, "a <real> that is not a number");
        value = *number;
        return true;
    }
    if (type == "string") {
        value = elementText(element);
        return true;
    }
    return fail(error, "a value of type <" + std::string(type) + ">, which the store does not keep");
}

}  // namespace

bool isStorableText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    // The loop takes one whole character per turn, so i always stands on a lead byte. Empty text
    // passes, which makes an empty key valid.
    for (size_t i = 0; i < size;) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') return false;
            ++i;
            continue;
        }
        const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
        // Length 0 means a continuation byte where a character should start. The size test has to
        // come before the loop below reads ahead: text that ends in a lone c3 is refused here.
        if (length == 0 || i + length > size) return false;
        // The mask keeps the payload bits of the lead byte. For e2 82 ac the length is 3 and the
        // mask 0x0f, so code goes from 0x2 to 0x82 to 0x20ac.
        char32_t code = lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3f);
        }
        // Indexed by sequence length: the smallest code that needs that many bytes. c0 80 decodes
        // to 0, below 0x80, so a NUL spelled in two bytes is refused as overlong.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool overlong = code < kSmallest[length];
        const bool surrogate = code >= 0xd800 && code <= 0xdfff;
        if (overlong || surrogate || code > 0x10ffff || code == 0xfffe || code == 0xffff) return false;
        i += length;
    }
    return true;
}

// Checks nothing itself: entries must already have passed isStorableText, as both
// KeyValueStore::set and parseStorePlist see to. The map's order makes equal entries give equal
// files.
std::string writeStorePlist(const StoreEntries& entries) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // parseStorePlist reads "<dict/>" back as an empty store.
    if (entries.empty()) {
        out += "<dict/>\n</plist>\n";
        return out;
    }
    out += "<dict>\n";
    for (const auto& [key, value] : entries) {
        out += "\t<key>";
        appendEscaped(out, key);
        out += "</key>\n\t";
        if (const bool* flag = std::get_if<bool>(&value)) {
            out += *flag ? "<true/>" : "<false/>";
        } else if (const int* integer = std::get_if<int>(&value)) {
            out += "<integer>" + std::to_string(*integer) + "</integer>";
        } else if (const float* real = std::get_if<float>(&value)) {
            // A whole float such as 2.0 is written "2"; the element name alone keeps it a float on
            // reading.
            out += "<real>" + formatReal(*real) + "</real>";
        } else {
            out += "<string>";
            appendEscaped(out, std::get<std::string>(value));
            out += "</string>";
        }
        out += "\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

std::optional<StoreEntries> parseStorePlist(std::string_view text, std::string* error,
                                            std::vector<std::string>* refusedKeys) {
    tinyxml2::XMLDocument document(false);
    // The length is passed, so the text need not end in a NUL. Empty text is an error to tinyxml2,
    // so a zero-byte file counts as unreadable and not as an empty store.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        fail(error, std::string("not well-formed XML: ") + document.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* plist = document.RootElement();
    if (!plist || std::string_view(plist->Name()) != "plist") {
        fail(error, "no <plist> element");
        return std::nullopt;
    }
    const tinyxml2::XMLElement* dict = plist->FirstChildElement();
    // NextSiblingElement is asked for any name, so a second element of whatever kind after the
    // dict refuses the file.
    if (!dict || std::string_view(dict->Name()) != "dict" || dict->NextSiblingElement()) {
        fail(error, "the <plist> does not hold exactly one <dict>");
        return std::nullopt;
    }
    StoreEntries entries;
    // Each turn consumes a pair: key is the <key> element, its next sibling the value, and the
    // sibling after that the next key. A last key without a value fails the test below.
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key;) {
        const tinyxml2::XMLElement* valueElement = key->NextSiblingElement();
        if (std::string_view(key->Name()) != "key" || !valueElement) {
            fail(error, "the <dict> does not alternate <key> and value");
            return std::nullopt;
        }
        StoreValue value;
        if (!parseValue(*valueElement, value, error)) return std::nullopt;
        std::string name = elementText(*key);
        // string points into value and is not used after the move below.
        const std::string* string = std::get_if<std::string>(&value);
        if (!isStorableText(name) || (string && !isStorableText(*string))) {
            // The name may hold bytes that do not print, so a caller that logs it must escape it,
            // as load() does. With a null refusedKeys the entry is dropped without a word.
            if (refusedKeys) refusedKeys->push_back(std::move(name));
        } else {
            // insert_or_assign is what lets a later duplicate win; insert would keep the first.
            entries.insert_or_assign(std::move(name), std::move(value));
        }
        key = valueElement->NextSiblingElement();
    }
    return entries;
}

}  // namespace engine
