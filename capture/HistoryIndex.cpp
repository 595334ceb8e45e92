#include "capture/HistoryIndex.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

// The order of the index's lines: by size, without a checksum before with
// one, by checksum, and by where the line starts, that is, oldest first.
struct KeyOrder {
  template <class Line>
  bool operator()(const Line& a, const Line& b) const {
    return std::tie(a.size, a.hasChecksum, a.checksum, a.offset) < std::tie(b.size, b.hasChecksum, b.checksum, b.offset);
  }
};

}  // namespace

HistoryIndex::HistoryIndex(const std::vector<std::string>& followed, LeadBytePredicate isLeadByte)
    : isLeadByte_(isLeadByte) {
  for (const std::string& source : followed) followed_.emplace_back(source, SeenFile{});
}

std::uint32_t HistoryIndex::ExtensionKey(std::string_view path) const {
  // Found from the end, so that a line costs no scan of its whole path: "." is
  // never the second byte of a double-byte character, so the last "." byte is
  // a character of its own, and the byte after it starts a character.
  const std::string_view::size_type dot = path.rfind('.');
  if (dot == std::string_view::npos || path.size() - dot - 1 > sizeof(std::uint32_t)) return 0;
  std::uint32_t key = 0;
  for (std::string_view::size_type at = dot + 1; at < path.size(); ++at) {
    const auto byte = static_cast<unsigned char>(path[at]);
    if (isLeadByte_(byte) && at + 1 < path.size()) {
      // Byte for byte: the second byte may have the code of "\\" or of a letter.
      key = key << 16 | static_cast<std::uint32_t>(byte) << 8 | static_cast<unsigned char>(path[++at]);
    } else if (byte == '\\' || byte == ':') {
      return 0;  // the dot of a folder's name: the file's name has no extension
    } else {
      key = key << 8 | (byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    }
  }
  return key;
}

void HistoryIndex::Add(const HistoryLine& line, std::uint64_t offset) {
  lines_.push_back(
      Line{line.size, line.checksum.has_value(), ExtensionKey(line.archive), line.checksum.value_or(0), offset});
  for (auto& [source, last] : followed_) {
    // Paths of other lengths never name the same file: no copy for the common case.
    if (line.source.size() == source.size() && SamePath(std::string(line.source), source, isLeadByte_)) {
      last = line.sourceVersion;
    }
  }
}

std::pair<const HistoryIndex::Line*, const HistoryIndex::Line*> HistoryIndex::Range(std::uint64_t size,
                                                                                      bool hasChecksum,
                                                                                      std::uint64_t checksum) const {
  if (sorted_ == 0) {
    // The whole file read: sorted once.
    std::sort(lines_.begin(), lines_.end(), KeyOrder{});
  } else {
    // The captures made since the last question, a line or two: each moved
    // into its place costs a move of the lines after it, where a sort of the
    // whole would cost more at every capture.
    for (auto line = lines_.begin() + static_cast<std::ptrdiff_t>(sorted_); line != lines_.end(); ++line) {
      std::rotate(std::upper_bound(lines_.begin(), line, *line, KeyOrder{}), line, line + 1);
    }
  }
  sorted_ = lines_.size();
  const Line first{size, hasChecksum, 0, checksum, 0};
  const Line last{size, hasChecksum, 0, checksum, std::numeric_limits<std::uint64_t>::max()};
  const auto begin = std::lower_bound(lines_.begin(), lines_.end(), first, KeyOrder{});
  const auto end = std::upper_bound(begin, lines_.end(), last, KeyOrder{});
  return {lines_.data() + (begin - lines_.begin()), lines_.data() + (end - lines_.begin())};
}

std::vector<std::uint64_t> HistoryIndex::LinesWithChecksum(std::uint64_t size, std::uint64_t checksum) const {
  const auto [begin, end] = Range(size, true, checksum);
  std::vector<std::uint64_t> offsets;
  for (const Line* line = end; line != begin;) offsets.push_back((--line)->offset);
  return offsets;
}

std::vector<std::uint64_t> HistoryIndex::LinesWithoutChecksum(std::uint64_t size, const std::string& extension,
                                                               std::size_t count) const {
  const std::uint32_t key = ExtensionKey(extension);
  const auto [begin, end] = Range(size, false, 0);
  std::vector<std::uint64_t> offsets;
  for (const Line* line = end; line != begin && offsets.size() < count;) {
    if ((--line)->extension == key) offsets.push_back(line->offset);
  }
  return offsets;
}

SeenFile HistoryIndex::LastCaptureOf(const std::string& source) const {
  for (const auto& [followed, last] : followed_) {
    if (SamePath(source, followed, isLeadByte_)) return last;
  }
  return SeenFile{};
}
