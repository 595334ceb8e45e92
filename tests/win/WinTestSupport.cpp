#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include "capture/PublicFunctions.h"
#include "support/Colours.h"

namespace wintest {

std::string Fixture(const char* name) { return GetAppDir() + "fixtures\\" + name; }

void ExpectQuadrantsPreview(HBITMAP picture, int tolerance) {
  const struct {
    int x, y;
    std::uint32_t rgb;
  } samples[] = {{30, 22, 0xFF0000}, {92, 22, 0x00FF00}, {30, 68, 0x0000FF}, {92, 68, 0xFFFFFF},
                 {2, 2, 0xFF0000},   {120, 88, 0xFFFFFF}};
  const Pixels pixels = ReadPixels(picture);
  ASSERT_EQ(pixels.width, 123);
  ASSERT_EQ(pixels.height, 91);
  for (const auto& s : samples) {
    const std::uint32_t pixel = pixels.At(s.x, s.y);
    EXPECT_TRUE(testsupport::NearColour(pixel, s.rgb, tolerance)) << s.x << "," << s.y << ": " << std::hex << pixel;
  }
}

Pixels ReadPixels(HBITMAP picture) {
  BITMAP facts{};
  if (!::GetObjectA(picture, sizeof facts, &facts)) return {};
  Pixels pixels{facts.bmWidth, facts.bmHeight, {}};
  pixels.values.resize(static_cast<std::size_t>(facts.bmWidth) * facts.bmHeight);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = facts.bmWidth;
  info.bmiHeader.biHeight = -facts.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  const int rows =
      ::GetDIBits(screen, picture, 0, static_cast<UINT>(facts.bmHeight), pixels.values.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (rows != facts.bmHeight) return {};
  for (auto& value : pixels.values) value &= 0xFFFFFF;
  return pixels;
}

std::vector<std::uint8_t> SmallBitmap(int width, int height, std::uint8_t seed) {
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) * 24 + 31) / 32) * 4;
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> bytes;
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(0x4D42, 2);
  put(54 + imageSize, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(imageSize, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (std::uint32_t i = 0; i < imageSize; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 7));
  return bytes;
}

}  // namespace wintest
