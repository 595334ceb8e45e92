#include "capture/SpotlightAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/unit/JpegFileBuilder.h"
#include "tests/unit/PictureHeaders.h"

namespace {

using picturetest::Bytes;

class MemoryBytes : public PictureBytes {
 public:
  explicit MemoryBytes(Bytes data) : data_(std::move(data)) {}
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    if (offset >= data_.size()) return 0;
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(count, data_.size() - offset));
    std::memcpy(buffer, data_.data() + offset, got);
    return got;
  }

 private:
  Bytes data_;
};

// A baseline JPEG's start, an application segment before its frame header as
// cameras and the lock screen's pictures have, the frame, and its end.
Bytes Jpeg(unsigned width, unsigned height) {
  const jpegtest::Bytes file = jpegtest::Concat({{0xFF, 0xD8},
                                                 jpegtest::Segment(0xE0, jpegtest::Bytes(14, 0x20)),
                                                 jpegtest::Segment(0xC0, jpegtest::FramePayload(width, height, {{1}})),
                                                 {0xFF, 0xD9}});
  return Bytes(file.begin(), file.end());
}

bool Taken(const Bytes& file) {
  MemoryBytes bytes(file);
  return IsSpotlightPicture(bytes);
}

TEST(SpotlightAssetsTest, KeepsFullScreenJpegAndPngOfEitherOrientationOnly) {
  const struct {
    const char* what;
    Bytes file;
    bool taken;
  } cases[] = {
      {"landscape JPEG 1920x1080", Jpeg(1920, 1080), true},
      {"landscape JPEG 3840x2160", Jpeg(3840, 2160), true},
      {"landscape PNG 1920x1080", picturetest::Png(1920, 1080), true},
      {"portrait JPEG 1080x1920", Jpeg(1080, 1920), true},
      {"portrait PNG 2160x3840", picturetest::Png(2160, 3840), true},
      {"a pixel too narrow 1919x1080", Jpeg(1919, 1080), false},
      {"a pixel too low 1920x1079", Jpeg(1920, 1079), false},
      {"portrait a pixel too low 1080x1919", Jpeg(1080, 1919), false},
      {"portrait a pixel too narrow 1079x1920", Jpeg(1079, 1920), false},
      {"square 2000x2000", Jpeg(2000, 2000), false},
      {"square PNG 1920x1920", picturetest::Png(1920, 1920), false},
      {"tile PNG 150x150", picturetest::Png(150, 150), false},
      {"wide strip 4000x300", Jpeg(4000, 300), false},
      {"large BMP 1920x1080", picturetest::BmpInfo(1920, 1080), false},
      {"large GIF 1920x1080", picturetest::Gif(1920, 1080, {0, 0, 1920, 1080}), false},
      {"JPEG cut short in its frame header", Jpeg(1920, 1080).substr(0, 25), false},
      {"PNG cut short in its header", picturetest::Png(1920, 1080).substr(0, 20), false},
      {"JPEG start only", Bytes("\xFF\xD8\xFF", 3), false},
      {"not a picture", Bytes("{\"items\":[1,2,3]}"), false},
      {"empty", Bytes(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Taken(c.file), c.taken) << c.what;
}

}  // namespace
