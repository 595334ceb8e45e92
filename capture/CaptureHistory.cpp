#include "capture/CaptureHistory.h"

#include <utility>

#include "capture/HistoryFile.h"
#include "classlib/Exceptions.h"
#include "classlib/FileStream.h"
#include "classlib/FileSystem.h"

CaptureHistory::CaptureHistory(std::string fileName, std::vector<std::string> followed)
    : fileName_(std::move(fileName)), followed_(std::move(followed)), index_(followed_, &IsSystemLeadByte) {}

const HistoryIndex& CaptureHistory::Index() {
  if (!loaded_ || ReadFileVersion(fileName_) != indexed_) Reload();
  return index_;
}

void CaptureHistory::Reload() {
  index_ = HistoryIndex(followed_, &IsSystemLeadByte);
  indexed_.reset();
  loaded_ = true;
  try {
    TFileSource file(fileName_);
    // The version as the reading starts: a line that another program adds
    // meanwhile makes the next question read the file again.
    indexed_ = file.Version();
    ReadHistory(file, [this](const HistoryLine& line, std::uint64_t offset) { index_.Add(line, offset); });
  } catch (const EFOpenError&) {
    // No history yet, or none that can be read now: nothing to compare with.
  }
}

std::vector<std::optional<HistoryEntry>> CaptureHistory::EntriesAt(const std::vector<std::uint64_t>& offsets) const {
  std::vector<std::optional<HistoryEntry>> entries(offsets.size());
  if (offsets.empty()) return entries;
  try {
    TFileSource file(fileName_);
    std::string line;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      line.assign(kMaxHistoryLine + 1, '\0');
      if (!file.Seek(offsets[i])) continue;
      line.resize(file.Read(&line[0], line.size()));
      const std::string::size_type end = line.find('\n');
      // A line that does not end within the limit is no line an index points at.
      if (end == std::string::npos && line.size() > kMaxHistoryLine) continue;
      entries[i] = ParseHistoryLine(std::string_view(line).substr(0, end));
    }
  } catch (const EFOpenError&) {
    // Gone meanwhile: no entries.
  }
  return entries;
}

bool CaptureHistory::Append(const HistoryEntry& entry) {
  const std::optional<AppendedLine> line = AppendHistory(fileName_, entry);
  if (!line) return false;
  // Read once the file is closed, when the system has set its time for good.
  const std::optional<FileVersion> now = ReadFileVersion(fileName_);
  // The file as written is the index's only when the index held the file as
  // it was found and nothing but this line came in since; otherwise the next
  // question reads it again.
  const bool wasIndexed = loaded_ && (indexed_ ? *indexed_ == line->before : line->before.size == 0);
  if (wasIndexed && now && now->size == line->offset + FormatHistoryLine(entry).size()) {
    index_.Add(entry.Fields(), line->offset);
    indexed_ = now;
  } else {
    loaded_ = false;
  }
  return true;
}
