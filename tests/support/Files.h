// Files and folders, by their ANSI (code page 932) paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// `path` with one backslash at its end; the last character is judged as a
// character, so the second byte of a double-byte character is no backslash.
std::string WithBackslash(const std::string& path);

bool FileExists(const std::string& path);    // an entry that is not a folder
bool FolderExists(const std::string& path);

// The whole file, or nothing while it cannot be opened for reading (missing,
// or held by a writer that shares nothing).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

// These throw HarnessError when they fail.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteTextFile(const std::string& path, const std::string& text);
void CreateFolder(const std::string& path);
void RemoveTree(const std::string& path);  // a missing path is no error

// Names (not paths) of the files in `folder` that match `pattern`, sorted.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern = "*");
// Deletes the files (not the folders) in `folder`, read-only ones too.
void DeleteFiles(const std::string& folder);

// Sets a file's last-write time (a file time); throws HarnessError.
void SetLastWriteTime(const std::string& path, std::uint64_t time);

}  // namespace testsupport
