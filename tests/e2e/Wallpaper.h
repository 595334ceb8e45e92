// The browser's side: putting a new wallpaper file in place with a chosen
// last-write time, and the times themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A file time: 100-nanosecond intervals since 1 January 1601 (UTC).
using FileTime = std::uint64_t;
constexpr FileTime kOneSecond = 10'000'000;
constexpr FileTime kOneHour = 3600 * kOneSecond;

FileTime Now();

// The last-write time of a file or folder, read from its directory entry
// (the file is not opened, so a process holding it does not get in the way).
std::optional<FileTime> LastWriteTime(const std::string& path);

// Replaces the browser's wallpaper file with `bytes`, last written at
// `lastWrite`, in one step: the file is written beside it and renamed over
// it, so a watcher polling meanwhile sees either the old file or the whole
// new one.  Throws HarnessError when that fails for two seconds.
void SetWallpaper(const std::vector<std::uint8_t>& bytes, FileTime lastWrite);

// The same for any file, as Windows or Firefox write theirs: `path` is
// replaced by `bytes`, last written at `lastWrite`, in one step.
void PutFileInOneStep(const std::string& path, const std::vector<std::uint8_t>& bytes, FileTime lastWrite);

}  // namespace e2e
