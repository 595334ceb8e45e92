#include "capture/TranscodedNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> CacheValue(const std::u16string& text, std::size_t padding = 2) {
  std::vector<std::uint8_t> value(24, 0x7F);  // the header bytes are not looked at
  for (char16_t unit : text) {
    value.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    value.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  value.insert(value.end(), padding, 0);
  return value;
}

TEST(TranscodedNames_DecodeTranscodedImageCache, TakesUtf16TextFromByte24ToTheFirstZero) {
  EXPECT_EQ(DecodeTranscodedImageCache(CacheValue(u"C:\\Pictures\\sea.jpg")), u"C:\\Pictures\\sea.jpg");
  EXPECT_EQ(DecodeTranscodedImageCache(CacheValue(u"C:\\\u58C1\u7D19.png", 520)), u"C:\\\u58C1\u7D19.png");
  // Stops at the first zero unit even with text behind it.
  std::vector<std::uint8_t> value = CacheValue(u"C:\\a.jpg");
  const std::vector<std::uint8_t> stale = CacheValue(u"C:\\old.jpg");
  value.insert(value.end(), stale.begin() + 24, stale.end());
  EXPECT_EQ(DecodeTranscodedImageCache(value), u"C:\\a.jpg");
  // Without a terminating zero, up to the last whole unit.
  std::vector<std::uint8_t> unterminated = CacheValue(u"C:\\b.jpg", 0);
  unterminated.push_back('x');
  EXPECT_EQ(DecodeTranscodedImageCache(unterminated), u"C:\\b.jpg");
  EXPECT_EQ(DecodeTranscodedImageCache(std::vector<std::uint8_t>(24, 1)), u"");
  EXPECT_EQ(DecodeTranscodedImageCache(std::vector<std::uint8_t>(23, 1)), u"");
  EXPECT_EQ(DecodeTranscodedImageCache({}), u"");
}

TEST(TranscodedNames_TranscodedCacheValueName, PairsEachCopyWithItsValue) {
  EXPECT_EQ(TranscodedCacheValueName("TranscodedWallpaper"), "TranscodedImageCache");
  EXPECT_EQ(TranscodedCacheValueName("Transcoded_000"), "TranscodedImageCache_000");
  EXPECT_EQ(TranscodedCacheValueName("Transcoded_017"), "TranscodedImageCache_017");
  for (const char* other : {"Transcoded_00", "Transcoded_0000", "Transcoded_00a", "transcoded_000",
                            "TranscodedWallpaper.jpg", "Transcoded_000.bak", "CachedFiles", ""}) {
    EXPECT_EQ(TranscodedCacheValueName(other), std::nullopt) << other;
  }
}

}  // namespace
