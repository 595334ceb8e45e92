// Reads arbitrary bytes as a capture history. The reader, fed the text in
// pieces, must yield exactly what parsing the text line by line yields, each
// entry with the offset at which its line starts, and every entry must write
// back to a line that reads again to the same entry.
// The input's last two bytes choose the line limit and the size of the pieces,
// so that short inputs reach lines past the limit and lines split across
// pieces at every offset; the rest is the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/History.h"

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
