// Reads arbitrary bytes as a capture history. The streaming reader must yield
// exactly what parsing the text line by line yields, and every entry must write
// back to a line that reads again to the same entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture/History.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

class InputSource : public bmp::ByteSource {
 public:
  InputSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Read(void* buf, std::size_t n) override {
    n = n < size_ - pos_ ? n : size_ - pos_;
    if (n != 0) std::memcpy(buf, data_ + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The whole text split at every LF, each line parsed unless it is too long.
std::vector<HistoryEntry> Reference(const std::string& text) {
  std::vector<HistoryEntry> entries;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.size() <= kMaxHistoryLine) {
      if (const std::optional<HistoryEntry> entry = ParseHistoryLine(line)) entries.push_back(*entry);
    }
    start = end + 1;
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputSource source(data, size);
  std::vector<HistoryEntry> entries;
  ReadHistory(source, [&](const HistoryEntry& entry) { entries.push_back(entry); });
  Require(entries == Reference(std::string(reinterpret_cast<const char*>(data), size)));
  for (const HistoryEntry& entry : entries) {
    std::string line = FormatHistoryLine(entry);
    Require(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
    line.resize(line.size() - 2);
    const std::optional<HistoryEntry> again = ParseHistoryLine(line);
    Require(again && *again == entry);
  }
  return 0;
}
