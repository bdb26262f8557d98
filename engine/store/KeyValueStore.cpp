// Depends on: store/KeyValueStore, store/StoreFile, log, context (trace).
#include "engine/store/KeyValueStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/log/TraceKinds.h"
#include "engine/store/StoreFile.h"

namespace engine {

namespace {

// "store set key=... <type>=<value>", the type named as the getter names it.
TraceEvent describeSet(std::string_view key, const StoreValue& value) {
    TraceEvent event = TraceEvent(trace::kStoreSet).add("key", key);
    // Each type is probed in turn and the string is left for last, where std::get may assume it. A
    // type added to StoreValue needs its own branch before that line, or std::get throws.
    if (const bool* flag = std::get_if<bool>(&value)) return event.add("bool", *flag);
    if (const int* integer = std::get_if<int>(&value)) return event.add("integer", *integer);
    if (const float* real = std::get_if<float>(&value)) return event.add("real", *real);
    return event.add("string", std::get<std::string>(value));
}

void traceStore(std::string_view kind) {
    // The event is built only when a trace is listening.
    if (Trace* trace = Context::listeningTrace()) trace->record(TraceEvent(kind));
}

// The text for a log line, with every byte outside printable ASCII written as \xNN.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // The unsigned copy matters where char is signed: the two bytes of "é" give \xc3\xa9
        // instead of sign-extended digits. A backslash in the text passes through unchanged, so
        // the result is for reading and cannot always be turned back into the original bytes.
        const auto byte = static_cast<unsigned char>(c);
        out += byte >= 0x20 && byte < 0x7f ? std::string(1, c)
                                           : formatString("\\x%02x", static_cast<unsigned>(byte));
    }
    return out;
}

// Same type and the same bits (so that -0.0 replaces 0.0, and a NaN the same NaN is no change).
bool sameStoredValue(const StoreValue& stored, const StoreValue& value) {
    if (stored.index() != value.index()) return false;
    if (const float* real = std::get_if<float>(&value))
        return std::bit_cast<uint32_t>(*real) == std::bit_cast<uint32_t>(std::get<float>(stored));
    return stored == value;
}

int truncateToInt(float value) {
    // INT_MAX has no exact float: it rounds up to 2147483648.0, so the test has to be >=, and the
    // largest float that gets as far as the cast is 2147483520. Casting a value outside the int
    // range is undefined. NaN fails both tests, so the caller must rule it out first, as
    // getIntegerForKey does.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

// persistent_ starts true and is only ever turned off, here or in load(). Nothing turns it on
// again, so such a store stays in memory for its whole life.
KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) {
        persistent_ = false;  // the maker of the store has said why
        return;
    }
    load();
}

KeyValueStore::~KeyValueStore() {
    // Without the persistent_ test a memory-only store would record a failed flush on its way out.
    // The result is dropped, so a caller who must know whether the values reached the file has to
    // call flush() first.
    if (dirty_ && persistent_) flush();
}

void KeyValueStore::load() {
    // Held while the file is read and, if it is bad, moved aside: another game over the same folder
    // cannot replace it in between.
    const StoreFileLock lock(path_, kStoreLockPatienceMs);
    // The read goes ahead even when the lock was not obtained, so a store in a folder that cannot
    // be written still loads. Only the move further down insists on the lock.
    std::string content;
    std::string error;
    const ReadOutcome outcome = readWholeFile(path_, content, &error);
    // persistent_ is still true, so the first flush after a set creates the file.
    if (outcome == ReadOutcome::Missing) return;
    if (outcome == ReadOutcome::Failed) {
        // The content may well be fine (a permission, a disk error): leave it for a later start.
        persistent_ = false;
        logError("store: cannot read \"%s\" (%s); it is left as it is and values are kept in memory only",
                 path_.c_str(), error.c_str());
        return;
    }
    std::vector<std::string> refused;
    // Parsing is all or nothing except for refused entries, which are dropped singly. dirty_ stays
    // false, so the file keeps them until a later change is flushed, and that write leaves them
    // out.
    if (auto entries = parseStorePlist(content, &error, &refused)) {
        entries_ = std::move(*entries);
        if (!refused.empty()) {
            logError(
                "store: \"%s\": left out %zu entries whose key or string holds a NUL, a control character "
                "or bytes that are not UTF-8 (the first key: \"%s\")",
                path_.c_str(), refused.size(), printable(refused.front()).c_str());
        }
        return;
    }
    std::string moveError = lock.held() ? std::string() : lock.reason();
    // Without the lock another process might be replacing the file at this moment, and the rename
    // could carry off its new copy. After a successful move persistent_ stays true, so the next
    // change is flushed to a new file at the same path.
    if (auto aside = lock.held() ? moveFileAside(path_, &moveError) : std::nullopt) {
        logError("store: \"%s\" is not a readable store file (%s); kept as \"%s\", starting empty",
                 path_.c_str(), error.c_str(), aside->c_str());
        return;
    }
    // Writing now would overwrite the only copy of whatever the file holds.
    persistent_ = false;
    logError(
        "store: \"%s\" is not a readable store file (%s) and cannot be moved aside (%s); starting empty, "
        "values are kept in memory only",
        path_.c_str(), error.c_str(), moveError.c_str());
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    // StoreEntries compares with std::less<>, so the lookup takes the string_view without building
    // a std::string.
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const bool* flag = std::get_if<bool>(&it->second);
    return flag ? *flag : defaultValue;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (const int* integer = std::get_if<int>(&it->second)) return *integer;
    // 2.9 reads as 2 and -2.9 as -2.
    if (const float* real = std::get_if<float>(&it->second))
        return std::isnan(*real) ? defaultValue : truncateToInt(*real);
    return defaultValue;
}

float KeyValueStore::getFloatForKey(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (const float* real = std::get_if<float>(&it->second)) return *real;
    // Integers beyond 2^24 may round: 16777217 reads as 16777216.0.
    if (const int* integer = std::get_if<int>(&it->second)) return static_cast<float>(*integer);
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(std::string_view key, const std::string& defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> all;
    all.reserve(entries_.size());
    for (const auto& entry : entries_) all.push_back(entry.first);
    return all;
}

void KeyValueStore::set(std::string_view key, StoreValue value) {
    // text points into value, so it must not be used once value has been moved into the map.
    const std::string* text = std::get_if<std::string>(&value);
    if (!isStorableText(key) || (text && !isStorableText(*text))) {
        logError(
            "store: not setting key \"%s\": the store file cannot hold a NUL, a control character or bytes "
            "that are not UTF-8 in a key or string; the old value stays",
            printable(key).c_str());
        return;
    }
    // Recorded before the comparison, so a set that changes nothing is traced as well, and before
    // value is moved from.
    if (Trace* trace = Context::listeningTrace()) trace->record(describeSet(key, value));
    auto it = entries_.find(key);
    if (it != entries_.end() && sameStoredValue(it->second, value)) return;
    entries_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

// In these setters the parameter's type picks the StoreValue alternative, and with it the type the
// key has from then on.
void KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    set(key, value);
}
void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    set(key, value);
}
void KeyValueStore::setFloatForKey(std::string_view key, float value) {
    set(key, value);
}
void KeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool KeyValueStore::flush() {
    // Tested before dirty_, so a memory-only store reports failure even when nothing has changed.
    if (!persistent_) {
        traceStore(trace::kStoreFlushFailed);
        return false;
    }
    // The file already holds every value: it is as durable as a new copy would be.
    if (!dirty_) {
        traceStore(trace::kStoreFlush);
        return true;
    }
    std::string error;
    if (!replaceFileAtomically(path_, writeStorePlist(entries_), &error)) {
        // One line is logged per run of failures, and a success re-arms it. dirty_ stays set, so
        // the next flush or the destructor tries again.
        if (!writeFailureLogged_) {
            logError("store: cannot write \"%s\" (%s); values are kept in memory", path_.c_str(),
                     error.c_str());
            writeFailureLogged_ = true;
        }
        traceStore(trace::kStoreFlushFailed);
        return false;
    }
    writeFailureLogged_ = false;
    dirty_ = false;
    traceStore(trace::kStoreFlush);
    return true;
}

}  // namespace engine
