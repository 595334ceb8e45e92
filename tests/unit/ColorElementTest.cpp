#include "ui/ColorElement.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ColorElement_GetChannels, SplitWithTruncatingDivision) {
  struct Case {
    std::int32_t color;
    std::int32_t red, green, blue;
  };
  const Case cases[] = {
      {0x000000, 0, 0, 0},
      {0xC08000, 0, 128, 192},
      {0xFFFFFF, 255, 255, 255},
      {0x123456, 0x56, 0x34, 0x12},
      {0x1000000, 0, 0, 0},          // the top byte is ignored
      {0x7FFFFFFF, 255, 255, 255},
      {-1, -1, 0, 0},
      {-256, 0, -1, 0},
      {-65536, 0, 0, -1},
      {static_cast<std::int32_t>(0x8000000F), -241, -255, -255},
      {INT32_MIN, 0, 0, 0},
      {INT32_MIN + 1, -255, -255, -255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(GetRed(c.color), c.red);
    EXPECT_EQ(GetGreen(c.color), c.green);
    EXPECT_EQ(GetBlue(c.color), c.blue);
  }
}

}  // namespace
