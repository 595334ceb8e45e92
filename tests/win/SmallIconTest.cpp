// The form's icon as the tray gets it: at the size the system shows small icons
// at, and that size's own image from the icon resource, not another size scaled.
// The test program holds the program's icon (TestResources.rc).
#include "classlib/SmallIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "WinTestSupport.h"

namespace {

const int kFormIcon = 100;

// The colours of an icon's image as 0x00RRGGBB, rows from the top.
wintest::Pixels IconPixels(HICON icon) {
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return {};
  const BitmapHandle colour(info.hbmColor);
  const BitmapHandle mask(info.hbmMask);
  return wintest::ReadPixels(info.hbmColor);
}

// The 16 by 16 image as the icon resource holds it: its 256-colour palette and
// its rows, bottom up, found through the icon group's directory.
wintest::Pixels ResourceImage16() {
  const HMODULE module = ::GetModuleHandleA(nullptr);
  HRSRC groupInfo = ::FindResourceA(module, MAKEINTRESOURCEA(kFormIcon), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  const auto* group = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(module, groupInfo)));
  const unsigned count = group[4] | group[5] << 8;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t* entry = group + 6 + 14 * i;
    if (entry[0] != 16 || (entry[6] | entry[7] << 8) != 8) continue;
    HRSRC imageInfo = ::FindResourceA(module, MAKEINTRESOURCEA(entry[12] | entry[13] << 8), MAKEINTRESOURCEA(3));
    const auto* image = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(module, imageInfo)));
    const std::uint8_t* palette = image + 40;
    const std::uint8_t* rows = palette + 4 * 256;
    wintest::Pixels pixels{16, 16, {}};
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const std::uint8_t* bgr = palette + 4 * rows[(15 - y) * 16 + x];
        pixels.values.push_back(static_cast<std::uint32_t>(bgr[2] << 16 | bgr[1] << 8 | bgr[0]));
      }
    }
    return pixels;
  }
  return {};
}

TEST(SmallIcon, IsTheResourcesImageOfTheSmallIconSize) {
  const IconHandle icon = LoadSmallIcon(::GetModuleHandleA(nullptr), kFormIcon);
  ASSERT_TRUE(icon);
  const wintest::Pixels shown = IconPixels(icon.get());
  EXPECT_EQ(shown.width, ::GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(shown.height, ::GetSystemMetrics(SM_CYSMICON));
  // At 96 dots per inch here: the hand-drawn 16 by 16 picture, pixel for pixel.
  const wintest::Pixels drawn = ResourceImage16();
  ASSERT_EQ(drawn.values.size(), 256u) << "no 16 by 16 image in 256 colours";
  EXPECT_EQ(shown.values, drawn.values);
}

}  // namespace
