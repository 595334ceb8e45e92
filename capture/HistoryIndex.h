// What the duplicate check and the repeat check ask of the capture history,
// kept in memory from one reading of it: for every line the archive's size and
// checksum and where the line starts in the file. The paths stay in the file
// and are read back only for the few lines that a check needs, so a history of
// a hundred thousand captures costs some three megabytes and a lookup the time
// of a binary search, however many of its pictures share a size. No platform
// headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/History.h"
#include "capture/SettleRule.h"
#include "classlib/PathText.h"

class HistoryIndex {
 public:
  // LastCaptureOf answers for the sources `followed`; paths compare as SamePath does.
  HistoryIndex(const std::vector<std::string>& followed, LeadBytePredicate isLeadByte);

  // Adds the line that starts at `offset`; lines come in the order of the
  // file, each after the one before it.
  void Add(const HistoryLine& line, std::uint64_t offset);

  // Where the lines of archives of `size` bytes with `checksum` start, the newest first.
  std::vector<std::uint64_t> LinesWithChecksum(std::uint64_t size, std::uint64_t checksum) const;
  // Where the newest `count` lines of archives of `size` bytes that keep no
  // checksum start, the newest first, of those whose name ends in `extension`
  // (with its dot; letters compare without regard to case). An archive is
  // named for the format its bytes show, so only one of the same extension
  // can hold the same bytes.
  std::vector<std::uint64_t> LinesWithoutChecksum(std::uint64_t size, const std::string& extension,
                                                   std::size_t count) const;
  // The source version that the last capture of a followed source kept; not
  // seen when there is none or its line kept none.
  SeenFile LastCaptureOf(const std::string& source) const;

 private:
  struct Line {
    std::uint64_t size;
    bool hasChecksum;
    std::uint32_t extension;  // the archive's, as ExtensionKey gives it
    std::uint64_t checksum;   // 0 without one
    std::uint64_t offset;
  };
  // The extension that ends the file name of `path`, after its dot, letters in
  // lower case, as one number; 0 for none, or one longer than four bytes.
  std::uint32_t ExtensionKey(std::string_view path) const;
  // The lines in the order of (size, hasChecksum, checksum, offset), so that
  // each question is one range, oldest to newest.
  std::pair<const Line*, const Line*> Range(std::uint64_t size, bool hasChecksum, std::uint64_t checksum) const;

  // Lines come in the file's order and are put in key order only when asked
  // for: the first [0, sorted_) are in key order, the rest are put in place then.
  mutable std::vector<Line> lines_;
  mutable std::size_t sorted_ = 0;
  std::vector<std::pair<std::string, SeenFile>> followed_;  // each source and its last capture's version
  LeadBytePredicate isLeadByte_;
};
