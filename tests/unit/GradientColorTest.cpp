#include "ui/GradientColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << '(' << c.red << ", " << c.green << ", " << c.blue << ')';
}

Rgb Split(std::uint32_t colorRef) {
  EXPECT_EQ(colorRef >> 24, 0u) << "the top byte of a colour reference is zero";
  return {static_cast<int>(colorRef & 0xFF), static_cast<int>(colorRef >> 8 & 0xFF),
          static_cast<int>(colorRef >> 16 & 0xFF)};
}

Rgb RowColor(std::int32_t start, std::int32_t end, std::int32_t row, std::int32_t height) {
  return Split(GradientRowColor(start, end, row, height));
}

TEST(GradientColor_GradientRowColor, MatchesTheTableOfKnownRows) {
  struct Case {
    std::int32_t start, end, row, height;
    Rgb expected;
  };
  const std::int32_t kTop = 0xC08000, kBottom = 0xFFFFFF;
  const Case cases[] = {
      // The notification's default colours over 122 rows.
      {kTop, kBottom, 0, 122, {0, 128, 192}},
      {kTop, kBottom, 1, 122, {2, 129, 192}},
      {kTop, kBottom, 60, 122, {126, 190, 223}},
      {kTop, kBottom, 120, 122, {252, 253, 254}},
      {kTop, kBottom, 121, 122, {255, 255, 255}},
      // White to black over three rows: 127.5 goes down to 127.
      {0xFFFFFF, 0x000000, 0, 3, {255, 255, 255}},
      {0xFFFFFF, 0x000000, 1, 3, {127, 127, 127}},
      {0xFFFFFF, 0x000000, 2, 3, {0, 0, 0}},
      // Two rows: start, then end.
      {0x102030, 0x405060, 0, 2, {0x30, 0x20, 0x10}},
      {0x102030, 0x405060, 1, 2, {0x60, 0x50, 0x40}},
      // The top byte is ignored: 0x1000000 is black.
      {0x1000000, 0x1000000, 0, 5, {0, 0, 0}},
      {0x1000000, 0xFFFFFF, 0, 5, {0, 0, 0}},
      {0xFFFFFF, 0x1000000, 4, 5, {0, 0, 0}},
      // Negative colours are split as plain integers, never looked up.
      {static_cast<std::int32_t>(0x8000000F), 0, 0, 10, {15, 1, 1}},
      {0, static_cast<std::int32_t>(0x8000000F), 9, 10, {15, 1, 1}},
      {-1, -1, 3, 10, {255, 0, 0}},
      // One row, or none: the start colour.
      {0x123456, 0xFFFFFF, 0, 1, {0x56, 0x34, 0x12}},
      {0x123456, 0xFFFFFF, 0, 0, {0x56, 0x34, 0x12}},
      {0x123456, 0xFFFFFF, 0, -5, {0x56, 0x34, 0x12}},
      {0x123456, 0xFFFFFF, 0, INT32_MIN, {0x56, 0x34, 0x12}},
      // A product beyond 32 bits wraps, as the painter's 32-bit multiply does:
      // 255 * 10000000 wraps to -1744967296, / 19999999 is -87.2..., low byte 169.
      {0x000000, 0x0000FF, 10000000, 20000000, {169, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start) + " end " + std::to_string(c.end) + " row " +
                 std::to_string(c.row) + " height " + std::to_string(c.height));
    EXPECT_EQ(RowColor(c.start, c.end, c.row, c.height), c.expected);
  }
}

TEST(GradientColor_GradientRowColor, EqualColoursGiveThatColourOnEveryRow) {
  for (std::int32_t color : {0x000000, 0xC08000, 0xFFFFFF, 0x7F7F7F}) {
    for (std::int32_t row = 0; row < 91; ++row) {
      ASSERT_EQ(GradientRowColor(color, color, row, 91), static_cast<std::uint32_t>(color))
          << "colour " << color << " row " << row;
    }
  }
}

// floor(s + (e - s) * r / (h - 1)) in integer arithmetic.
int ExactFloorChannel(int s, int e, std::int64_t r, std::int64_t h) {
  const std::int64_t span = static_cast<std::int64_t>(e - s) * r;
  const std::int64_t q = span >= 0 ? span / (h - 1) : -((-span + h - 2) / (h - 1));
  return static_cast<int>(s + q);
}

TEST(GradientColor_GradientRowColor, RoundsEveryChannelDownFromTheExactBlend) {
  const std::int32_t pairs[][2] = {
      {0xC08000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x00FF00, 0xFF00FF},
      {0x123456, 0xFEDCBA}, {0xFF0080, 0x01FE7F}, {0x000001, 0x000000},
  };
  for (const auto& pair : pairs) {
    const Rgb s = Split(static_cast<std::uint32_t>(pair[0]));
    const Rgb e = Split(static_cast<std::uint32_t>(pair[1]));
    for (std::int32_t height : {2, 3, 7, 91, 122, 256, 257, 1000, 4097}) {
      for (std::int32_t row = 0; row < height; ++row) {
        const Rgb expected{ExactFloorChannel(s.red, e.red, row, height),
                           ExactFloorChannel(s.green, e.green, row, height),
                           ExactFloorChannel(s.blue, e.blue, row, height)};
        ASSERT_EQ(RowColor(pair[0], pair[1], row, height), expected)
            << "from " << pair[0] << " to " << pair[1] << " row " << row << " of " << height;
      }
    }
  }
}

}  // namespace
