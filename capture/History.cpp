#include "capture/History.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Paths and times hold no control characters; a line with one is damaged.
bool IsPlainText(std::string_view text) {
  return !text.empty() &&
         std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::optional<std::uint64_t> ParseSize(std::string_view text) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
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
  std::string_view text(line);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  // Split without copying: most lines read are good, but a foreign file is not.
  std::string_view fields[4];
  std::size_t count = 0;
  for (std::string_view::size_type start = 0;;) {
    if (count == 4) return {};
    const std::string_view::size_type tab = text.find('\t', start);
    fields[count++] = text.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (count != 4) return {};
  const std::optional<std::uint64_t> size = ParseSize(fields[3]);
  if (!size || !IsPlainText(fields[0]) || !IsPlainText(fields[1]) || !IsPlainText(fields[2])) return {};
  return HistoryEntry{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), *size};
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
    const char* at = buffer;
    const char* const end = buffer + got;
    while (at < end) {
      const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      const char* const stop = newline ? newline : end;
      const auto length = static_cast<std::size_t>(stop - at);
      if (!overlong && line.size() + length > kMaxHistoryLine) {
        overlong = true;
        line.clear();
      }
      if (!overlong) line.append(at, length);
      if (!newline) break;
      endLine();
      at = newline + 1;
    }
    if (got < sizeof buffer) break;
  }
  if (!line.empty() || overlong) endLine();
}
