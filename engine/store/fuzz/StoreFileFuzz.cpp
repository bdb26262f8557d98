// Fuzz entry for the store's file format, both ways.
// Reader: whatever parses survives writing and parsing again unchanged, and the second writing is the
// same text as the first.
// Writer: the input, cut at NUL bytes into key and value fields, becomes entries of every type (the
// first byte of a value picks bool, int, float or string); the entries the store would accept (keys
// and strings it can hold) are written and must parse back exactly.
// The whole load path: the input as the store file, opened by the store (locked, read, parsed, a bad
// one moved aside), its values written back by a flush and read again by a new store: the same keys
// and values. A folder, a FIFO and a file over the limit in its place leave the store in memory.
// A broken rule aborts, which libFuzzer reports with the input.
// Depends on: store (KeyValueStore, StoreFile, StorePlist), the engine context (a quiet log).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context/Context.h"
#include "engine/files/fuzz/FuzzFiles.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StorePlist.h"

namespace {

// Values read back the same: floats bit for bit, except that any NaN matches any NaN.
bool sameValue(const engine::StoreValue& a, const engine::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        if (std::isnan(*x) || std::isnan(y)) return std::isnan(*x) && std::isnan(y);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

bool sameEntries(const engine::StoreEntries& a, const engine::StoreEntries& b) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
        if (x->first != y->first || !sameValue(x->second, y->second)) return false;
    }
    return true;
}

[[noreturn]] void broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "store file: %s\n%s\n", rule, detail.c_str());
    std::abort();
}

void checkReader(std::string_view text) {
    const auto entries = engine::parseStorePlist(text, nullptr);
    if (!entries) return;
    const std::string written = engine::writeStorePlist(*entries);
    std::string error;
    const auto again = engine::parseStorePlist(written, &error);
    if (!again) broken("what parsed does not parse after writing", error + "\n" + written);
    if (!sameEntries(*entries, *again)) broken("what parsed changed through writing", written);
    if (engine::writeStorePlist(*again) != written) broken("writing is not stable", written);
}

std::vector<std::string_view> fields(std::string_view input) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t end = input.find('\0', start);
        out.push_back(
            input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

engine::StoreValue valueOf(std::string_view field) {
    if (field.empty()) return false;
    const std::string_view rest = field.substr(1);
    switch (static_cast<unsigned char>(field[0]) % 4) {
        case 0:
            return !rest.empty() && (rest[0] & 1);
        case 1: {
            uint32_t bits = 0;
            std::memcpy(&bits, rest.data(), std::min(rest.size(), sizeof bits));
            return static_cast<int>(bits);
        }
        case 2: {
            float value = 0;
            std::memcpy(&value, rest.data(), std::min(rest.size(), sizeof value));
            return value;
        }
        default:
            return std::string(rest);
    }
}

void checkWriter(std::string_view input) {
    const std::vector<std::string_view> parts = fields(input);
    engine::StoreEntries entries;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const engine::StoreValue value = valueOf(parts[i + 1]);
        const std::string* text = std::get_if<std::string>(&value);
        if (!engine::isStorableText(parts[i]) || (text && !engine::isStorableText(*text))) continue;
        entries.insert_or_assign(std::string(parts[i]), value);
    }
    const std::string written = engine::writeStorePlist(entries);
    std::string error;
    const auto back = engine::parseStorePlist(written, &error);
    if (!back) broken("a written file does not parse", error + "\n" + written);
    if (!sameEntries(entries, *back)) broken("a written file reads back different", written);
}

engine::Context& quietContext() {
    return engine::testing::quietFuzzContext();
}

// The store reads back what the file holds, by each value's own type.
void checkStoreHolds(const engine::KeyValueStore& store, const engine::StoreEntries& entries) {
    if (store.size() != entries.size()) broken("the store holds other keys than the file", "");
    for (const auto& [key, value] : entries) {
        engine::StoreValue read;
        if (std::holds_alternative<bool>(value)) read = store.getBoolForKey(key);
        if (std::holds_alternative<int>(value)) read = store.getIntegerForKey(key);
        if (std::holds_alternative<float>(value)) read = store.getFloatForKey(key);
        if (std::holds_alternative<std::string>(value)) read = store.getStringForKey(key);
        if (!sameValue(read, value)) broken("the store reads a value other than the file's", key);
    }
}

void checkLoadPath(std::string_view input) {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    const std::string path = files.path("marevelle.plist");
    std::error_code error;
    std::filesystem::remove(path, error);
    std::filesystem::remove(path + ".corrupt", error);
    files.write("marevelle.plist", input);
    const auto parsed = engine::parseStorePlist(input, nullptr);
    {
        engine::KeyValueStore store(path);
        if (!store.isPersistent()) broken("a regular file left the store in memory", std::string(input));
        if (parsed.has_value() == std::filesystem::exists(path + ".corrupt"))
            broken("a file moved aside that parses, or one kept that does not", std::string(input));
        checkStoreHolds(store, parsed ? *parsed : engine::StoreEntries{});
        store.setIntegerForKey("fuzz", static_cast<int>(input.size()));
        if (!store.flush()) broken("a flush into a writable folder failed", "");
    }
    std::string written;
    if (engine::readWholeFile(path, written, nullptr) != engine::ReadOutcome::Read)
        broken("the flushed file cannot be read", "");
    const auto entries = engine::parseStorePlist(written, nullptr);
    if (!entries || entries->count("fuzz") != 1) broken("the flushed file does not parse", written);
    checkStoreHolds(engine::KeyValueStore(path), *entries);
}

// Things in place of the store file that are not one: left there, the store in memory only.
void checkOddFiles() {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    for (const std::string& odd :
         {files.folderEntry(), files.fifoEntry(), files.oversized(engine::kMaxStoreFileBytes)}) {
        engine::KeyValueStore store(odd);
        if (store.isPersistent() || store.size() != 0) broken("a store read what is not a store file", odd);
        store.setBoolForKey("fuzz", true);
        if (store.flush()) broken("a store wrote over what is not a store file", odd);
    }
    // A folder that cannot be made (a file stands in its place): nothing to read, and a flush fails.
    engine::KeyValueStore homeless(files.write("plain", "x") + "/marevelle.plist");
    homeless.setBoolForKey("fuzz", true);
    if (homeless.size() != 1 || homeless.flush()) broken("a store wrote into a file as if a folder", "");
    // A name too long to open, a folder full of files in the store's place, a file gone before it is
    // set aside, and a lock another holder keeps: each fails with its reason.
    std::string content, error;
    if (engine::readWholeFile(files.path(std::string(300, 'n')), content, &error) !=
        engine::ReadOutcome::Failed)
        broken("a name too long to open was read", error);
    std::filesystem::create_directories(files.path("full-folder/inside"));
    if (engine::replaceFileAtomically(files.path("full-folder"), "x", &error))
        broken("a folder replaced", error);
    if (engine::moveFileAside(files.path("gone"), &error)) broken("a missing file set aside", error);
    const engine::StoreFileLock held(files.path("locked"), 0);
    const engine::StoreFileLock waiting(files.path("locked"), 4);
    if (!held.held() || waiting.held() || waiting.reason().empty())
        broken("a lock held twice", waiting.reason());
    if (engine::describeBytes(1) != "1 byte" || engine::describeBytes(4096) != "4 KiB")
        broken("a size misnamed", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    quietContext();
    static const bool oddFilesChecked = (checkOddFiles(), true);
    (void)oddFilesChecked;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    checkReader(input);
    checkWriter(input);
    checkLoadPath(input);
    return 0;
}
