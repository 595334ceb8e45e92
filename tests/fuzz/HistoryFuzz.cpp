// Reads arbitrary bytes as a capture history. The reader, fed the text in
// pieces, must yield exactly what parsing the text line by line yields, each
// entry with the offset at which its line starts, and every entry must write
// back to a line that reads again to the same entry. The index built from
// those lines must answer as a scan of them does: the lines of a size and
// checksum, the newest lines of a size without one (of the extension asked
// for), and the version the last capture of a followed source kept.
// Read from its end backwards, the text must give the last of those entries,
// newest first, as many as asked for (the limit modulo 13, so that some
// searches stop early and some reach the start), whatever the chunk size.
// The input's last two bytes choose the line limit and the size of the pieces
// (and of the backward reader's chunks), so that short inputs reach lines past
// the limit and lines split across pieces at every offset; the rest is the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/History.h"
#include "capture/HistoryIndex.h"
#include "capture/HistoryTail.h"
#include "classlib/PathText.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

using Line = std::pair<HistoryEntry, std::uint64_t>;

// The whole text split at every LF, each line parsed unless it is too long.
std::vector<Line> Reference(std::string_view text, std::size_t maxLine) {
  std::vector<Line> entries;
  std::string_view::size_type start = 0;
  while (start < text.size()) {
    std::string_view::size_type end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (line.size() <= maxLine) {
      if (const std::optional<HistoryEntry> entry = ParseHistoryLine(line)) entries.emplace_back(*entry, start);
    }
    start = end + 1;
  }
  return entries;
}

bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

void CheckIndex(const std::vector<Line>& entries) {
  if (entries.empty()) return;
  const std::string followed = entries.front().first.source;
  HistoryIndex index({followed}, IsCp932LeadByte);
  for (const Line& line : entries) index.Add(line.first.Fields(), line.second);

  SeenFile last;
  for (const Line& line : entries) {
    if (SamePath(line.first.source, followed, IsCp932LeadByte)) last = line.first.sourceVersion;
  }
  Require(index.LastCaptureOf(followed) == last);

  for (const Line& asked : entries) {
    const HistoryEntry& entry = asked.first;
    if (entry.checksum) {
      std::vector<std::uint64_t> expected;
      for (auto line = entries.rbegin(); line != entries.rend(); ++line) {
        if (line->first.size == entry.size && line->first.checksum == entry.checksum) expected.push_back(line->second);
      }
      Require(index.LinesWithChecksum(entry.size, *entry.checksum) == expected);
      continue;
    }
    // Of the lines of its size without a checksum, newest first: those of its
    // own extension, which a line of a name without one may not have.
    const std::string name = ExtractFileName(entry.archive, IsCp932LeadByte);
    const std::string::size_type dot = name.rfind('.');
    // Asked with the case of its letters turned: extensions compare without regard to it.
    std::string extension = dot == std::string::npos ? std::string(".") : name.substr(dot);
    for (char& c : extension) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      } else if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
      }
    }
    std::vector<std::uint64_t> candidates;
    for (auto line = entries.rbegin(); line != entries.rend(); ++line) {
      if (line->first.size == entry.size && !line->first.checksum) candidates.push_back(line->second);
    }
    const std::vector<std::uint64_t> found = index.LinesWithoutChecksum(entry.size, extension, candidates.size());
    std::size_t next = 0;
    for (const std::uint64_t offset : found) {
      while (next < candidates.size() && candidates[next] != offset) ++next;
      Require(next < candidates.size());
      ++next;
    }
    // A plain extension of one to four letters or digits finds its own line.
    const bool plain = extension.size() >= 2 && extension.size() <= 5 &&
                       extension.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1) ==
                           std::string::npos;
    if (plain) Require(std::find(found.begin(), found.end(), asked.second) != found.end());
  }
}

void CheckTail(std::string_view text, const std::vector<Line>& entries, std::size_t count, std::size_t maxLine,
               std::size_t chunkBytes) {
  MemorySource source(text.data(), text.size());
  std::vector<Line> newest;
  ReadHistoryTail(
      source, text.size(), count,
      [&](const HistoryLine& line, std::uint64_t offset) { newest.emplace_back(line.Entry(), offset); }, maxLine,
      chunkBytes);
  const std::size_t expected = std::min(count, entries.size());
  Require(newest.size() == expected);
  Require(std::equal(newest.begin(), newest.end(), entries.rbegin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider choices(data, size);
  const auto maxLine = choices.ConsumeIntegralInRange<std::size_t>(0, 255);
  const auto pieceSize = choices.ConsumeIntegralInRange<std::size_t>(1, 256);
  const std::string_view text(reinterpret_cast<const char*>(data), choices.remaining_bytes());

  std::vector<Line> entries;
  HistoryReader reader([&](const HistoryLine& line, std::uint64_t offset) { entries.emplace_back(line.Entry(), offset); },
                       maxLine);
  for (std::size_t at = 0; at < text.size(); at += pieceSize) reader.Feed(text.substr(at, pieceSize));
  reader.Finish();
  Require(entries == Reference(text, maxLine));
  CheckIndex(entries);
  CheckTail(text, entries, maxLine % 13, maxLine, pieceSize);

  for (const Line& line : entries) {
    const HistoryEntry& entry = line.first;
    std::string written = FormatHistoryLine(entry);
    Require(written.size() >= 2 && written.compare(written.size() - 2, 2, "\r\n") == 0);
    written.resize(written.size() - 2);
    const std::optional<HistoryEntry> again = ParseHistoryLine(written);
    Require(again && *again == entry);
  }
  return 0;
}
