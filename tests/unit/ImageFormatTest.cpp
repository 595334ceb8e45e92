#include "picture/ImageFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::optional<ImageFormat> Detect(const std::string& bytes) {
  return DetectImageFormat(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool EndsComplete(ImageFormat format, const std::string& tail) {
  return HasEndMarker(format, reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size());
}

TEST(ImageFormat_DetectImageFormat, TellsEachFormatByItsSignatureAndGivesItsExtension) {
  const std::string bmpHeader("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14);
  const struct {
    std::string head;
    ImageFormat format;
    const char* extension;
  } cases[] = {
      {std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), ImageFormat::Jpeg, ".jpg"},
      {std::string("\xFF\xD8\xFF\xE1\0\x10" "Exif", 10), ImageFormat::Jpeg, ".jpg"},
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), ImageFormat::Png, ".png"},
      {bmpHeader, ImageFormat::Bmp, ".bmp"},
      {"GIF87a\x01\0\x01\0", ImageFormat::Gif, ".gif"},
      {"GIF89a\x01\0\x01\0", ImageFormat::Gif, ".gif"},
      {std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), ImageFormat::WebP, ".webp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(Detect(c.head), c.format);
    EXPECT_STREQ(ImageExtension(c.format), c.extension);
  }
}

TEST(ImageFormat_DetectImageFormat, RefusesEverythingElse) {
  const std::string cases[] = {
      "",
      "\xFF\xD8",                                  // shorter than the JPEG signature
      std::string("\x89PNG\r\n\x1A", 7),           // PNG signature cut short
      std::string("\x89PNG\r\n\x1A\r", 8),         // PNG signature with a wrong byte
      "BM\x36\0",                                  // a bitmap file header needs 14 bytes
      "GIF88a\x01\0\x01\0",
      std::string("RIFF\x24\0\0\0WAVEfmt ", 16),   // a RIFF file, not WebP
      std::string("RIFF\x24\0\0\0WEB", 11),
      "II*\0",                                     // TIFF
      "<svg xmlns",
      std::string(16, '\0'),
  };
  for (const std::string& head : cases) {
    EXPECT_EQ(Detect(head), std::nullopt) << testing::PrintToString(head);
  }
}

TEST(ImageFormat_HasEndMarker, JpegAndPngNeedTheirEndMarkerOthersHaveNone) {
  const std::string iend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  EXPECT_TRUE(EndsComplete(ImageFormat::Jpeg, "\x12\x34\xFF\xD9"));
  EXPECT_TRUE(EndsComplete(ImageFormat::Jpeg, "\xFF\xD9"));
  EXPECT_FALSE(EndsComplete(ImageFormat::Jpeg, std::string("\xFF\xD9\0", 3)));
  EXPECT_FALSE(EndsComplete(ImageFormat::Jpeg, "\xD9"));
  EXPECT_FALSE(EndsComplete(ImageFormat::Jpeg, ""));
  EXPECT_TRUE(EndsComplete(ImageFormat::Png, iend));
  EXPECT_FALSE(EndsComplete(ImageFormat::Png, iend.substr(0, 11)));
  EXPECT_FALSE(EndsComplete(ImageFormat::Png, std::string("\0\0\0\0IEND\xAE\x42\x60\x83", 12)));
  EXPECT_FALSE(EndsComplete(ImageFormat::Png, std::string("\0\0\0\x01IEND\xAE\x42\x60\x82", 12)));
  for (ImageFormat format : {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::WebP}) {
    EXPECT_TRUE(EndsComplete(format, "")) << ImageExtension(format);
  }
}

}  // namespace
