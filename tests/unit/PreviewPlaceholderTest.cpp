/*
 * Checks that PreviewPlaceholder gives the format's name, followed by width × height if a size is
 * known, up to the 32-bit maximum of 4294967295, and the name alone otherwise.
 */
#include "picture/PreviewPlaceholder.h"

#include <gtest/gtest.h>

TEST(PreviewPlaceholder, NamesTheFormatAndTheSizeItsHeaderStates) {
  const struct {
    ImageFormat format;
    std::optional<PictureSize> size;
    const char* text;
  } cases[] = {
      {ImageFormat::Png, PictureSize{16000, 16000}, "PNG 16000 × 16000"},
      {ImageFormat::Jpeg, PictureSize{65000, 1}, "JPEG 65000 × 1"},
      {ImageFormat::WebP, std::nullopt, "WebP"},
      {ImageFormat::Tiff, PictureSize{4294967295u, 7}, "TIFF 4294967295 × 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(PreviewPlaceholder(c.format, c.size), c.text);
}
