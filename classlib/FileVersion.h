// Which version of a file a program has before it: the file's identity, its
// size and its last-write time, read without getting in the way of any other
// program that holds the file or goes on to change it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// A file rewritten in place keeps its identity (its index on its volume) and
// changes its size or time; one renamed or created in its place has another
// identity. The volume itself is left out: a file renamed into a folder comes
// from the same volume, and asking a volume for its serial number costs Wine
// milliseconds.
struct FileVersion {
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::uint64_t time = 0;  // last-write time, a FILETIME as one number
  bool operator==(const FileVersion& o) const { return index == o.index && size == o.size && time == o.time; }
  bool operator!=(const FileVersion& o) const { return !(*this == o); }
};

// The version of the open file; zero where the system cannot tell a part of it.
FileVersion ReadFileVersion(HANDLE file);

// The version of the file that `path` names now. The file is opened for its
// attributes only, sharing everything, so no program that holds it, or goes on
// to write, rename or delete it meanwhile, is hindered. Nothing when there is
// no such file.
std::optional<FileVersion> ReadFileVersion(const std::string& path);
