#include "capture/HistoryTail.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Collects the lines met from the last to the first and hands on the good
// ones. The end of the line being read lies in `tail_`, which holds at most
// the limit: the bytes of a line go in before those already held.
class BackwardLines {
 public:
  BackwardLines(std::size_t count, const HistoryLineHandler& each, std::size_t maxLine)
      : left_(count), each_(each), maxLine_(maxLine) {}

  bool Done() const { return left_ == 0; }

  // The bytes `chunk`, which start at `offset` and come just before those
  // already seen.
  void Prepend(std::string_view chunk, std::uint64_t offset) {
    std::size_t end = chunk.size();
    while (!Done()) {
      const std::size_t newline = end == 0 ? std::string_view::npos : chunk.rfind('\n', end - 1);
      if (newline == std::string_view::npos) {
        Hold(chunk.substr(0, end));
        return;
      }
      Hold(chunk.substr(newline + 1, end - newline - 1));
      Take(offset + newline + 1);
      end = newline;
    }
  }

  // The start of the text: what is held is its first line.
  void Start() {
    if (!Done()) Take(0);
  }

 private:
  void Hold(std::string_view start) {
    if (overlong_) return;
    if (tail_.size() + start.size() > maxLine_) {
      overlong_ = true;
      tail_.clear();
      return;
    }
    tail_.insert(0, start.data(), start.size());
  }

  // The line held is whole and starts at `offset`.
  void Take(std::uint64_t offset) {
    if (!overlong_) {
      if (const std::optional<HistoryLine> line = ParseHistoryFields(tail_)) {
        each_(*line, offset);
        --left_;
      }
    }
    tail_.clear();
    overlong_ = false;
  }

  std::size_t left_;
  const HistoryLineHandler& each_;
  std::size_t maxLine_;
  std::string tail_;
  bool overlong_ = false;
};

}  // namespace

void ReadHistoryTail(RandomAccessSource& bytes, std::uint64_t size, std::size_t count, const HistoryLineHandler& each,
                     std::size_t maxLine, std::size_t chunkBytes) {
  BackwardLines lines(count, each, maxLine);
  std::vector<char> chunk(std::max<std::size_t>(chunkBytes, 1));
  std::uint64_t end = size;
  while (end > 0 && !lines.Done()) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), end));
    const std::uint64_t start = end - want;
    if (bytes.ReadAt(start, chunk.data(), want) != want) return;
    lines.Prepend(std::string_view(chunk.data(), want), start);
    end = start;
  }
  if (end == 0) lines.Start();
}
