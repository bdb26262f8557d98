// The store's file operations: read, replace atomically, and move a bad file aside.
// Depends on: POSIX file calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ReadOutcome { Read, Missing, Failed };

// Reads the whole file into `content`; Missing when there is no file at the path, Failed (with the reason)
// when there is one that cannot be opened or read.
ReadOutcome readWholeFile(const std::string& path, std::string& content, std::string* error);

// Replaces the file so that a crash at any moment leaves either the old or the new content: writes
// "<path>.tmp" (with the old file's permission bits, if there is one), syncs it, renames it over the path
// and syncs the folder. False (with the reason) on failure, and then the old file is as it was.
bool replaceFileAtomically(const std::string& path, std::string_view content, std::string* error);

// Renames the file to "<path>.corrupt" (or ".corrupt.2", ".corrupt.3", ...: never over an existing file);
// the new path, or nothing (with the reason) when it cannot be moved.
std::optional<std::string> moveFileAside(const std::string& path, std::string* error);

}  // namespace engine
