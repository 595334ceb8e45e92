// The capture history as a run keeps it: history.txt read once into an index,
// which each capture's line is added to as it is written, and read again only
// when the file is not as the run last read or wrote it (another program
// changed it, or it was removed). Like the file's own functions it never
// raises: a history that cannot be read or written costs at most a duplicate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/History.h"
#include "capture/HistoryIndex.h"
#include "classlib/FileVersion.h"

class CaptureHistory {
 public:
  // The index tells the last capture of each of the sources `followed`.
  CaptureHistory(std::string fileName, std::vector<std::string> followed);

  const std::string& FileName() const { return fileName_; }

  // The index of the file as it is now.
  const HistoryIndex& Index();
  // The entries of the lines that start at `offsets`, read from the file in
  // one opening; nothing for one where no entry starts (the file changed since
  // it was indexed, or cannot be read).
  std::vector<std::optional<HistoryEntry>> EntriesAt(const std::vector<std::uint64_t>& offsets) const;
  // Adds the entry's line to the file, and to the index; false when the file
  // cannot be written.
  bool Append(const HistoryEntry& entry);

 private:
  void Reload();

  std::string fileName_;
  std::vector<std::string> followed_;
  HistoryIndex index_;
  bool loaded_ = false;
  std::optional<FileVersion> indexed_;  // the file as the index holds it; nothing: no file
};
