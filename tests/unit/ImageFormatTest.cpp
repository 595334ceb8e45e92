#include "picture/ImageFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

std::optional<ImageFormat> Detect(const std::string& bytes) {
  return DetectImageFormat(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool EndsComplete(ImageFormat format, const std::string& tail) {
  return HasEndMarker(format, reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size());
}

// An ISO media file's leading `ftyp` box: its size, the major brand, a minor
// version and the compatible brands; `declared` overrides the size it states.
std::string Ftyp(const std::string& major, const std::string& minor, const std::string& compatible,
                 std::size_t declared = 0) {
  const std::size_t size = declared ? declared : 16 + compatible.size();
  std::string box{static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                  static_cast<char>(size)};
  return box + "ftyp" + major + minor + compatible;
}

const std::string kNoVersion(4, '\0');

TEST(ImageFormat_DetectImageFormat, TellsEachFormatByItsSignatureAndGivesItsExtensionAndName) {
  const std::string bmpHeader("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14);
  const struct {
    std::string head;
    ImageFormat format;
    const char* extension;
    const char* name;
  } cases[] = {
      {std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), ImageFormat::Jpeg, ".jpg", "JPEG"},
      {std::string("\xFF\xD8\xFF\xE1\0\x10" "Exif", 10), ImageFormat::Jpeg, ".jpg", "JPEG"},
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), ImageFormat::Png, ".png", "PNG"},
      {bmpHeader, ImageFormat::Bmp, ".bmp", "BMP"},
      {"GIF87a\x01\0\x01\0", ImageFormat::Gif, ".gif", "GIF"},
      {"GIF89a\x01\0\x01\0", ImageFormat::Gif, ".gif", "GIF"},
      {std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), ImageFormat::WebP, ".webp", "WebP"},
      {std::string("II*\0\x08\0\0\0", 8), ImageFormat::Tiff, ".tif", "TIFF"},
      {std::string("MM\0*\0\0\0\x08", 8), ImageFormat::Tiff, ".tif", "TIFF"},
      {std::string("II+\0\x08\0\0\0\x10\0\0\0\0\0\0\0", 16), ImageFormat::Tiff, ".tif", "TIFF"},
      {std::string("MM\0+\0\x08\0\0\0\0\0\0\0\0\0\x10", 16), ImageFormat::Tiff, ".tif", "TIFF"},
      {std::string("II\xBC\x01\x20\0\0\0", 8), ImageFormat::JpegXr, ".jxr", "JPEG XR"},
      {std::string("II\xBC\x00\x20\0\0\0", 8), ImageFormat::JpegXr, ".jxr", "JPEG XR"},
      {Ftyp("heic", kNoVersion, "mif1heic"), ImageFormat::Heic, ".heic", "HEIC"},
      {Ftyp("mif1", kNoVersion, "heixmiaf"), ImageFormat::Heic, ".heic", "HEIC"},
      {Ftyp("msf1", kNoVersion, "hevc"), ImageFormat::Heic, ".heic", "HEIC"},
      {Ftyp("isom", kNoVersion, "heim"), ImageFormat::Heic, ".heic", "HEIC"},
      {Ftyp("avif", kNoVersion, "avifmif1miaf"), ImageFormat::Avif, ".avif", "AVIF"},
      // The generic image brand first: the AV1 brand after it still decides.
      {Ftyp("mif1", kNoVersion, "miafMA1Bavif"), ImageFormat::Avif, ".avif", "AVIF"},
      {Ftyp("avis", kNoVersion, "msf1"), ImageFormat::Avif, ".avif", "AVIF"},
      {std::string("\xFF\x0A\xFA\x7F", 4), ImageFormat::JpegXl, ".jxl", "JPEG XL"},
      {std::string("\0\0\0\x0CJXL \r\n\x87\n\0\0\0\x14" "ftypjxl ", 20), ImageFormat::JpegXl, ".jxl", "JPEG XL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.head));
    EXPECT_EQ(Detect(c.head), c.format);
    EXPECT_STREQ(ImageExtension(c.format), c.extension);
    EXPECT_STREQ(ImageFormatName(c.format), c.name);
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
      std::string("II*", 3),                       // TIFF signature cut short
      std::string("II\0*\x08\0\0\0", 8),           // the byte orders mixed up
      std::string("MM*\0\0\0\0\x08", 8),
      std::string("II+\0\x04\0\0\0", 8),           // BigTIFF with 4-byte offsets
      std::string("MM\0+\0\x08\0\x01", 8),         // BigTIFF whose reserved field is not 0
      std::string("II+\0\x08\0", 6),               // BigTIFF cut short
      std::string("II\xBC", 3),                    // JPEG XR without its version
      std::string("II\xBC\x02\x20\0\0\0", 8),      // a JPEG XR version that does not exist
      std::string("MM\xBC\x01", 4),                // JPEG XR is little-endian only
      std::string("\xFF\x0B", 2),
      std::string("\0\0\0\x0CJXL \r\n\x87\r", 12), // the container's signature box with a wrong byte
      Ftyp("isom", kNoVersion, "iso2mp41"),        // an MP4 video
      Ftyp("qt  ", kNoVersion, ""),
      Ftyp("isom", "avif", "mp41"),                // the minor version is no brand
      Ftyp("mp41", kNoVersion, "mp42heic", 20),    // a brand past the end of the box
      Ftyp("heic", kNoVersion, "", 12),            // a box too small to hold its brands
      Ftyp("heic", kNoVersion, "", 1),             // a 64-bit size: no ftyp box has one
      Ftyp("avif", kNoVersion, "", 4097),          // larger than any ftyp box
      std::string("BM\0\x1C" "ftypavif", 12),      // a bitmap cut short, whose size field would read so
      std::string("\0\0\0\x18" "ftyp", 8) + "hei", // the major brand cut short
      std::string("\0\0\0\x18moovheic\0\0\0\0", 16),
      "<svg xmlns",
      std::string(16, '\0'),
  };
  for (const std::string& head : cases) {
    EXPECT_EQ(Detect(head), std::nullopt) << testing::PrintToString(head);
  }
}

// The ftyp box's brands are read as far as the file and the signature bytes go.
TEST(ImageFormat_DetectImageFormat, ReadsBrandsWithinTheSignatureBytesAndWhatTheFileHas) {
  std::string compatible;
  for (std::size_t brands = 0; 16 + 4 * (brands + 1) <= kImageSignatureBytes; ++brands) compatible += "iso2";
  const std::string full = Ftyp("mp41", kNoVersion, compatible + "avif");
  ASSERT_EQ(full.size(), kImageSignatureBytes + 4);
  // A brand that ends past the signature bytes is not looked at: the answer is
  // the same however much of the file follows.
  EXPECT_EQ(Detect(full), std::nullopt);
  // The last brand within them is.
  const std::string within = Ftyp("mp41", kNoVersion, compatible.substr(4) + "avif");
  EXPECT_EQ(Detect(within), ImageFormat::Avif);
  // A file that ends inside its ftyp box is told by the brands it has.
  const std::string heic = Ftyp("heic", kNoVersion, "mif1heicmiafMiHE");
  EXPECT_EQ(Detect(heic.substr(0, 12)), ImageFormat::Heic);
  EXPECT_EQ(Detect(heic.substr(0, 11)), std::nullopt);
  EXPECT_EQ(Detect(Ftyp("mp41", kNoVersion, "isomheic").substr(0, 23)), std::nullopt);
  EXPECT_EQ(Detect(Ftyp("mp41", kNoVersion, "isomheic").substr(0, 24)), ImageFormat::Heic);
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
  for (ImageFormat format : {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::WebP, ImageFormat::Tiff,
                             ImageFormat::JpegXr, ImageFormat::Heic, ImageFormat::Avif, ImageFormat::JpegXl}) {
    EXPECT_TRUE(EndsComplete(format, "")) << ImageExtension(format);
    EXPECT_TRUE(EndsComplete(format, "\x12\x34")) << ImageExtension(format);
  }
}

}  // namespace
