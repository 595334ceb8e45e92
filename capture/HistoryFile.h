// The capture history on disk: "history.txt" beside option.ini, read for the
// duplicate check and added to after each capture. A history that cannot be
// read or written costs at most a duplicate archive later; it never stops a
// capture and never raises an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/History.h"
#include "classlib/FileVersion.h"

// The history file beside the executable and its option.ini.
std::string GetHistoryFileName();

// The local time now, as a history line gives it.
std::string HistoryTimeNow();

// Where AppendHistory put a line.
struct AppendedLine {
  std::uint64_t offset;  // where in the file the line starts
  FileVersion before;    // the file as it was found, before the line was added
};

// Adds the entry's line at the end of the file, which is created when missing; a
// last line left without its line end (a cut-off file) is ended first, so the
// two never run together. Nothing when the file cannot be written.
std::optional<AppendedLine> AppendHistory(const std::string& historyFile, const HistoryEntry& entry);

// The entries of the last `count` good lines of the file, newest first, read
// from its end; none when it is missing or cannot be read.
std::vector<HistoryEntry> ReadRecentCaptures(const std::string& historyFile, std::size_t count);
