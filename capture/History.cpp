#include "capture/History.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Paths and times hold no control characters; a line with one is damaged.
bool IsPlainText(const std::string& text) {
  return !text.empty() &&
         std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::optional<std::uint64_t> ParseSize(const std::string& text) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return {};
  std::uint64_t value = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return {};
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::string FormatHistoryTime(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}

std::string FormatHistoryLine(const HistoryEntry& entry) {
  return entry.time + '\t' + entry.archive + '\t' + entry.source + '\t' + std::to_string(entry.size) + "\r\n";
}

std::optional<HistoryEntry> ParseHistoryLine(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type tab = text.find('\t', start);
    fields.push_back(text.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (fields.size() != 4) return {};
  const std::optional<std::uint64_t> size = ParseSize(fields[3]);
  if (!size || !IsPlainText(fields[0]) || !IsPlainText(fields[1]) || !IsPlainText(fields[2])) return {};
  return HistoryEntry{fields[0], fields[1], fields[2], *size};
}

void ReadHistory(bmp::ByteSource& source, const std::function<void(const HistoryEntry&)>& each) {
  // Small enough to live on the stack: the reader runs once per capture over a
  // file of short lines.
  char buffer[std::size_t{1} << 14];
  std::string line;
  bool overlong = false;  // the current line has passed kMaxHistoryLine and is being skipped
  auto endLine = [&] {
    if (!overlong) {
      if (const std::optional<HistoryEntry> entry = ParseHistoryLine(line)) each(*entry);
    }
    line.clear();
    overlong = false;
  };
  for (;;) {
    const std::size_t got = source.Read(buffer, sizeof buffer);
    for (std::size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        endLine();
      } else if (!overlong) {
        if (line.size() == kMaxHistoryLine) {
          overlong = true;
          line.clear();
        } else {
          line.push_back(c);
        }
      }
    }
    if (got < sizeof buffer) break;
  }
  if (!line.empty() || overlong) endLine();
}
