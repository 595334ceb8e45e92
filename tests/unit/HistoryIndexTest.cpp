#include "capture/HistoryIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

HistoryEntry Entry(std::uint64_t size, std::optional<std::uint64_t> checksum, const std::string& source = "C:\\x",
                   SeenFile version = SeenFile{}, const std::string& archive = "C:\\Wall\\26121701.jpg") {
  return HistoryEntry{"2026/12/17 09:05:07", archive, source, size, checksum, version};
}

// The index answers every question as a scan of all its lines, newest first,
// would, while lines keep coming between the questions: a whole history read
// at once, then a few captures at a time, some sizes and checksums shared by
// many lines.
TEST(HistoryIndex, AnswersAsAScanOfEveryLineWouldWhileLinesAreAdded) {
  struct Line {
    std::uint64_t size;
    std::optional<std::uint64_t> checksum;
    std::uint64_t offset;
    bool bitmap;  // its archive is a bitmap's, else a JPEG's
  };
  // Archives of both formats, the extension written in either case, one with
  // a dot in its folder's name only, and one of a double-byte name.
  const std::string bitmaps[] = {"C:\\Wall\\26121701.bmp", "C:\\Wall\\26121702.BMP", "C:\\\x95\x5C\\26121703.bmp"};
  const std::string jpegs[] = {"C:\\Wall\\26121704.jpg", "C:\\Wall.bmp\\26121705.JPG", "C:\\Wall.bmp\\26121706"};
  std::mt19937_64 random(20261217);
  HistoryIndex index({}, IsCp932LeadByte);
  std::vector<Line> lines;
  std::uint64_t offset = 0;
  for (int round = 0; round < 60; ++round) {
    const std::uint64_t count = round == 0 ? 3000 : random() % 4;
    for (std::uint64_t i = 0; i < count; ++i) {
      const Line line{1000 + random() % 5, random() % 3 ? std::optional<std::uint64_t>(random() % 4) : std::nullopt,
                      offset, random() % 2 == 0};
      const std::string& archive = line.bitmap ? bitmaps[random() % 3] : jpegs[random() % 2];
      index.Add(Entry(line.size, line.checksum, "C:\\x", SeenFile{}, archive).Fields(), line.offset);
      lines.push_back(line);
      offset += 60 + random() % 200;
    }
    // An archive of neither, and without an extension: never asked for.
    if (round % 10 == 0) index.Add(Entry(1002, std::nullopt, "C:\\x", SeenFile{}, jpegs[2]).Fields(), offset += 100);
    for (std::uint64_t size = 999; size <= 1005; ++size) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", size " << size);
      for (std::uint64_t checksum = 0; checksum <= 4; ++checksum) {
        std::vector<std::uint64_t> expected;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
          if (line->size == size && line->checksum == checksum) expected.push_back(line->offset);
        }
        EXPECT_EQ(index.LinesWithChecksum(size, checksum), expected) << "checksum " << checksum;
      }
      for (const std::size_t newest : {0, 1, 8, 100000}) {
        for (const bool bitmap : {true, false}) {
          std::vector<std::uint64_t> expected;
          for (auto line = lines.rbegin(); line != lines.rend() && expected.size() < newest; ++line) {
            if (line->size == size && !line->checksum && line->bitmap == bitmap) expected.push_back(line->offset);
          }
          EXPECT_EQ(index.LinesWithoutChecksum(size, bitmap ? ".bmp" : ".jpg", newest), expected)
              << "newest " << newest << (bitmap ? " bitmaps" : " JPEGs");
        }
      }
    }
  }
}

TEST(HistoryIndex_LinesWithoutChecksum, TellsTheExtensionOfTheFileNameCharacterByCharacter) {
  HistoryIndex index({}, IsCp932LeadByte);
  // An extension of one double-byte character whose second byte is "\\"; a
  // dot in a folder's name; no dot at all.
  index.Add(Entry(5, std::nullopt, "C:\\x", SeenFile{}, "C:\\a\\1.\x95\x5C").Fields(), 0);
  index.Add(Entry(5, std::nullopt, "C:\\x", SeenFile{}, "C:\\a.b\\1").Fields(), 100);
  index.Add(Entry(5, std::nullopt, "C:\\x", SeenFile{}, "C:\\a\\1").Fields(), 200);
  EXPECT_EQ(index.LinesWithoutChecksum(5, ".\x95\x5C", 10), std::vector<std::uint64_t>{0});
  EXPECT_EQ(index.LinesWithoutChecksum(5, ".b", 10), std::vector<std::uint64_t>{});
  EXPECT_EQ(index.LinesWithoutChecksum(5, "", 10), (std::vector<std::uint64_t>{200, 100}));
}

TEST(HistoryIndex_LastCaptureOf, IsTheVersionThatTheLastLineOfAFollowedSourceKept) {
  const std::string ie = "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Internet Explorer "
                         "\x95\xC7\x8E\x86.bmp";
  const std::string windows = "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper";
  HistoryIndex index({ie}, IsCp932LeadByte);
  EXPECT_EQ(index.LastCaptureOf(ie), SeenFile{});

  struct Case {
    const char* what;
    HistoryEntry line;
    SeenFile expected;  // of the followed file once the line is added
  };
  std::string upper = ie;
  upper.replace(0, 8, "c:\\USERS");
  // A double-byte character whose second byte has the code of a letter is no
  // letter: changing its case names another file.
  const std::string followedKatakana = "C:\\P\\\x83\x41.bmp";
  HistoryIndex katakana({followedKatakana}, IsCp932LeadByte);
  katakana.Add(Entry(5, std::nullopt, "C:\\P\\\x83\x61.bmp", SeenFile{true, 5, 5}).Fields(), 0);
  EXPECT_EQ(katakana.LastCaptureOf(followedKatakana), SeenFile{});

  const Case cases[] = {
      {"its first capture", Entry(10, std::nullopt, ie, SeenFile{true, 9, 100}), SeenFile{true, 9, 100}},
      {"another source after it", Entry(10, 7, windows, SeenFile{true, 10, 200}), SeenFile{true, 9, 100}},
      {"the file again, spelt in other case", Entry(10, std::nullopt, upper, SeenFile{true, 9, 300}),
       SeenFile{true, 9, 300}},
      {"a line of an older program, without a version", Entry(10, std::nullopt, ie), SeenFile{}},
      {"a later capture", Entry(11, std::nullopt, ie, SeenFile{true, 11, 400}), SeenFile{true, 11, 400}},
  };
  std::uint64_t offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    index.Add(c.line.Fields(), offset += 100);
    EXPECT_EQ(index.LastCaptureOf(ie), c.expected);
    EXPECT_EQ(index.LastCaptureOf(upper), c.expected);
    // A source that is not followed has no last capture to tell.
    EXPECT_EQ(index.LastCaptureOf(windows), SeenFile{});
  }
}

}  // namespace
