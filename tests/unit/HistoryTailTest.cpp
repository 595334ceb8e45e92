#include "capture/HistoryTail.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationProbe.h"

namespace {

// The n-th capture of a day, a line of about 110 bytes.
HistoryEntry Capture(int n) {
  char time[32];
  std::snprintf(time, sizeof time, "2026/12/18 %02d:%02d:%02d", n / 3600 % 24, n / 60 % 60, n % 60);
  char archive[40];
  std::snprintf(archive, sizeof archive, "C:\\Wall\\2612%04d.jpg", n);
  return HistoryEntry{time, archive, "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper",
                      static_cast<std::uint64_t>(1000 + n), 0x0a1b2c3d4e5f6789ull + static_cast<unsigned>(n)};
}

std::string Lines(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n) text += FormatHistoryLine(Capture(n));
  return text;
}

// The captures the tail reader finds, by number, newest first; every offset it
// gives must be where that capture's line starts in the text.
std::vector<int> Tail(const std::string& text, std::size_t count, std::size_t chunkBytes,
                      std::size_t maxLine = kMaxHistoryLine) {
  MemorySource source(text);
  std::vector<int> found;
  ReadHistoryTail(
      source, text.size(), count,
      [&](const HistoryLine& line, std::uint64_t offset) {
        const HistoryEntry entry = line.Entry();
        const int n = std::stoi(entry.archive.substr(12, 4));
        EXPECT_EQ(entry, Capture(n));
        EXPECT_EQ(text.compare(offset, entry.time.size(), entry.time), 0) << "line of " << n << " at " << offset;
        EXPECT_TRUE(offset == 0 || text[offset - 1] == '\n') << offset;
        found.push_back(n);
      },
      maxLine, chunkBytes);
  return found;
}

std::vector<int> Range(int newest, int oldest) {
  std::vector<int> numbers;
  for (int n = newest; n >= oldest; --n) numbers.push_back(n);
  return numbers;
}

std::string WithoutLastLineEnd(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

std::string LfOnly(std::string text) {
  std::string bare;
  for (char c : text) {
    if (c != '\r') bare += c;
  }
  return bare;
}

TEST(HistoryTail_ReadHistoryTail, FindsTheNewestGoodLinesNewestFirst) {
  const std::string overlong =
      "2026/12/18 10:00:00\tC:\\Wall\\26120099.jpg\tC:\\" + std::string(kMaxHistoryLine, 'y') + "\t1\r\n";
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> expected;
  } cases[] = {
      {"empty", "", {}},
      {"fewer than ten", Lines(1, 3), {3, 2, 1}},
      {"exactly ten", Lines(1, 10), Range(10, 1)},
      {"more than ten", Lines(1, 40), Range(40, 31)},
      {"no line end after the last", WithoutLastLineEnd(Lines(1, 12)), Range(12, 3)},
      {"LF alone", LfOnly(Lines(1, 12)), Range(12, 3)},
      {"LF alone, no final line end", WithoutLastLineEnd(LfOnly(Lines(1, 4))), {4, 3, 2, 1}},
      {"blank lines and a foreign line among them",
       Lines(1, 5) + "\r\n\n" + "not a history line\r\n" + Lines(6, 7) + "\r\n", Range(7, 1)},
      {"binary bytes", std::string("\0\xff\n\x95\n", 5) + Lines(1, 2) + std::string("\0\0\0", 3), {2, 1}},
      {"the last line cut short", Lines(1, 12) + FormatHistoryLine(Capture(13)).substr(0, 15), Range(12, 3)},
      {"the first line cut at its start", FormatHistoryLine(Capture(1)).substr(90) + Lines(2, 4), {4, 3, 2}},
      {"a line past the limit skipped", Lines(1, 3) + overlong + Lines(4, 11), Range(11, 2)},
      {"a line past the limit last, without a line end",
       Lines(1, 3) + overlong.substr(0, overlong.size() - 2),
       {3, 2, 1}},
      {"a line past the limit first", overlong + Lines(1, 2), {2, 1}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {1, 2, 37, 110, 4096, 1 << 16}) {
      EXPECT_EQ(Tail(c.text, 10, chunk), c.expected) << c.what << ", chunks of " << chunk;
    }
  }
}

TEST(HistoryTail_ReadHistoryTail, ALineOfExactlyTheLimitCounts) {
  const std::string line = LfOnly(FormatHistoryLine(Capture(1)));  // with its LF
  const std::size_t length = line.size() - 1;
  const std::string text = line + line;
  for (std::size_t chunk : {1, 3, 64}) {
    EXPECT_EQ(Tail(text, 10, chunk, length), (std::vector<int>{1, 1})) << chunk;
    EXPECT_EQ(Tail(text, 10, chunk, length - 1), std::vector<int>{}) << chunk;
  }
}

TEST(HistoryTail_ReadHistoryTail, AsksForNoMoreThanCount) {
  const std::string text = Lines(1, 30);
  EXPECT_EQ(Tail(text, 0, 64), std::vector<int>{});
  EXPECT_EQ(Tail(text, 1, 64), std::vector<int>{30});
  EXPECT_EQ(Tail(text, 30, 64), Range(30, 1));
  EXPECT_EQ(Tail(text, 31, 64), Range(30, 1));
}

// Memory that tells how much of it was read, and that may be shorter than the
// size it is read with (a file that shrank after its size was taken).
class CountingSource : public RandomAccessSource {
 public:
  explicit CountingSource(const std::string& text) : text_(text) {}
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    MemorySource memory(text_);
    const std::size_t got = memory.ReadAt(offset, buffer, count);
    read_ += got;
    return got;
  }
  std::uint64_t BytesRead() const { return read_; }

 private:
  const std::string& text_;
  std::uint64_t read_ = 0;
};

TEST(HistoryTail_ReadHistoryTail, ALongHistoryIsReadOnlyAtItsEnd) {
  const std::string text = Lines(1, 100000);
  CountingSource source(text);
  std::vector<std::uint64_t> offsets;
  ReadHistoryTail(source, text.size(), 10,
                  [&](const HistoryLine&, std::uint64_t offset) { offsets.push_back(offset); });
  ASSERT_EQ(offsets.size(), 10u);
  const std::uint64_t tenLines = text.size() - offsets.back();
  EXPECT_GE(source.BytesRead(), tenLines);
  EXPECT_LE(source.BytesRead(), tenLines + 4096) << "more than the last lines and one chunk";
}

TEST(HistoryTail_ReadHistoryTail, ALineFarPastTheLimitIsNotHeld) {
  const std::string text = Lines(1, 2) + std::string(1 << 20, 'y') + "\r\n" + Lines(3, 4);
  AllocationProbe probe;
  EXPECT_EQ(Tail(text, 10, 4096), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_LT(probe.Largest(), 4 * kMaxHistoryLine);
}

TEST(HistoryTail_ReadHistoryTail, AFileThatShrankEndsTheSearch) {
  const std::string text = Lines(1, 12);
  CountingSource source(text);
  std::vector<HistoryEntry> found;
  // Read as if 300 bytes had been cut off after the size was taken: the first
  // chunk comes short, and nothing half-read is taken for a line.
  ReadHistoryTail(
      source, text.size() + 300, 10, [&](const HistoryLine& line, std::uint64_t) { found.push_back(line.Entry()); },
      kMaxHistoryLine, 256);
  EXPECT_TRUE(found.empty());
  EXPECT_LE(source.BytesRead(), 256u);
}

}  // namespace
