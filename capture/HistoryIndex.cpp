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

void HistoryIndex::Add(const HistoryEntry& entry, std::uint64_t offset) {
  lines_.push_back(Line{entry.size, entry.checksum.has_value(), entry.checksum.value_or(0), offset});
  for (auto& [source, last] : followed_) {
    if (SamePath(entry.source, source, isLeadByte_)) last = entry.sourceVersion;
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
  const Line first{size, hasChecksum, checksum, 0};
  const Line last{size, hasChecksum, checksum, std::numeric_limits<std::uint64_t>::max()};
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

std::vector<std::uint64_t> HistoryIndex::LinesWithoutChecksum(std::uint64_t size, std::size_t count) const {
  const auto [begin, end] = Range(size, false, 0);
  std::vector<std::uint64_t> offsets;
  for (const Line* line = end; line != begin && offsets.size() < count;) offsets.push_back((--line)->offset);
  return offsets;
}

SeenFile HistoryIndex::LastCaptureOf(const std::string& source) const {
  for (const auto& [followed, last] : followed_) {
    if (SamePath(source, followed, isLeadByte_)) return last;
  }
  return SeenFile{};
}
