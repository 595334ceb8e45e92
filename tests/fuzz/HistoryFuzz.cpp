// Reads arbitrary bytes as a capture history. The reader, fed the text in
// pieces, must yield exactly what parsing the text line by line yields, and
// every entry must write back to a line that reads again to the same entry.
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
#include <vector>

#include "capture/History.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The whole text split at every LF, each line parsed unless it is too long.
std::vector<HistoryEntry> Reference(std::string_view text, std::size_t maxLine) {
  std::vector<HistoryEntry> entries;
  std::string_view::size_type start = 0;
  while (start < text.size()) {
    std::string_view::size_type end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (line.size() <= maxLine) {
      if (const std::optional<HistoryEntry> entry = ParseHistoryLine(line)) entries.push_back(*entry);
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

  std::vector<HistoryEntry> entries;
  HistoryReader reader([&](const HistoryEntry& entry) { entries.push_back(entry); }, maxLine);
  for (std::size_t at = 0; at < text.size(); at += pieceSize) reader.Feed(text.substr(at, pieceSize));
  reader.Finish();
  Require(entries == Reference(text, maxLine));

  for (const HistoryEntry& entry : entries) {
    std::string line = FormatHistoryLine(entry);
    Require(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
    line.resize(line.size() - 2);
    const std::optional<HistoryEntry> again = ParseHistoryLine(line);
    Require(again && *again == entry);
  }
  return 0;
}
