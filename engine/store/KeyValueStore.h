// The persistent key-value store: booleans, integers, floats and strings by key, kept in one XML
// property-list file (in the data directory, named by the game) that a person can read.
// - Absent keys read as the default given (false, 0, 0.0 and the empty string unless told otherwise).
// - Type rule: a value is read back with the type it was stored with. Across types only integer and
//   float convert: an integer reads as that float, a float reads as an integer truncated toward zero
//   (clamped to the int range; NaN gives the default). Every other pairing gives the default. A set
//   replaces the value and its type.
// - A key or string that the file cannot hold exactly (see isStorableText) is not set: one log line, and
//   the old value stays. Everything that is set reads back byte for byte after a reopen.
// - flush() writes everything at once and never leaves a half-written file: a crash at any moment
//   leaves either the previous file or the new one. It costs one atomic replace (two syncs), and nothing
//   when no value changed since the file was read or last written (a set to the value a key already
//   holds is no change).
// - A file whose content does not parse at start is logged, renamed to "<file>.corrupt" (".corrupt.2",
//   ... never over another), and the store starts empty. A file that cannot be opened or read (no
//   permission, a disk error, a folder in its place) is left where it is: logged, and the store starts
//   empty in memory only. A folder that cannot be written is logged once and the store goes on in memory.
// - A flush that replaces the file keeps the old file's permission bits.
// Events go to the context's trace: "store set key=... <type> <value>" for every set, "store flush"
// (or "store flush failed") for every flush.
// Main thread only.
// Depends on: store/StorePlist, store/StoreFile, log, the engine context (trace), tinyxml2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StorePlist.h"

namespace engine {

class KeyValueStore {
public:
    // The store kept in the file at `path`, loaded now (a missing file is an empty store). An empty path
    // keeps the store in memory only (whoever passes it logs why).
    explicit KeyValueStore(std::string path);
    // Flushes what was set since the last flush.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    float getFloatForKey(std::string_view key, float defaultValue = 0.0f) const;
    std::string getStringForKey(std::string_view key, const std::string& defaultValue = {}) const;

    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    void setStringForKey(std::string_view key, std::string_view value);

    // Writes every value to the file; false when it could not (the values stay in memory).
    bool flush();
    // True when something was set since the last flush that reached the file.
    bool hasUnflushedChanges() const { return dirty_; }

    bool hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    size_t size() const { return entries_.size(); }
    // Every key held, in byte order.
    std::vector<std::string> keys() const;
    // The file, or empty when the store has none.
    const std::string& path() const { return path_; }
    // False when values cannot reach the file (no path, or a bad file could not be moved aside).
    bool isPersistent() const { return persistent_; }

private:
    void load();
    void set(std::string_view key, StoreValue value);

    std::string path_;
    bool persistent_ = true;
    bool dirty_ = false;
    bool writeFailureLogged_ = false;
    StoreEntries entries_;
};

}  // namespace engine
