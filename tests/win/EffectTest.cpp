// The gradient painter on a real device context: a memory bitmap painted by
// DrawGradient and read back pixel by pixel.
#include "ui/Effect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/Handle.h"
#include "ui/GradientColor.h"

namespace {

// What the canvas holds before painting; no gradient in the tests has it.
const COLORREF kUntouched = RGB(0x12, 0x34, 0x56);

// A 32-bit canvas in a memory device context, filled with kUntouched.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), dc_(::CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_.reset(::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
    old_ = ::SelectObject(dc_.get(), bitmap_.get());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) ::SetPixel(dc_.get(), x, y, kUntouched);
    }
  }
  ~Canvas() { ::SelectObject(dc_.get(), old_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The pixel as a colour reference (0x00BBGGRR).
  COLORREF At(int x, int y) const {
    ::GdiFlush();
    const std::uint32_t pixel = bits_[static_cast<std::size_t>(y) * width_ + x];  // 0x00RRGGBB
    return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
  }

  // Pixels that differ from kUntouched.
  int PaintedCount() const {
    int count = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) count += At(x, y) != kUntouched;
    }
    return count;
  }

 private:
  int width_;
  int height_;
  MemoryDc dc_;
  BitmapHandle bitmap_;
  std::uint32_t* bits_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

std::string Describe(COLORREF color) {
  return "(" + std::to_string(GetRValue(color)) + ", " + std::to_string(GetGValue(color)) + ", " +
         std::to_string(GetBValue(color)) + ")";
}

// Every pixel inside the rectangle has its row's colour and every pixel outside is untouched.
::testing::AssertionResult PaintedExactly(const Canvas& canvas, RECT area, std::int32_t start, std::int32_t end) {
  const int height = area.bottom - area.top;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      const COLORREF expected = inside ? GradientRowColor(start, end, y - area.top, height) : kUntouched;
      if (canvas.At(x, y) != expected) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << Describe(canvas.At(x, y))
                                             << ", expected " << Describe(expected)
                                             << (inside ? " (row colour)" : " (untouched)");
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Effect_DrawGradient, PaintsTheDefaultColoursRowByRowInsideTheRectangleOnly) {
  Canvas canvas(20, 130);
  DrawGradient(canvas.Dc(), 3, 4, 10, 122, 0xC08000, 0xFFFFFF);
  EXPECT_TRUE(PaintedExactly(canvas, RECT{3, 4, 13, 126}, 0xC08000, 0xFFFFFF));
  struct Row {
    int row;
    COLORREF color;
  };
  const Row known[] = {{0, RGB(0, 128, 192)},     {1, RGB(2, 129, 192)},     {60, RGB(126, 190, 223)},
                       {120, RGB(252, 253, 254)}, {121, RGB(255, 255, 255)}};
  for (const Row& r : known) {
    for (int x : {3, 8, 12}) {
      EXPECT_EQ(Describe(canvas.At(x, 4 + r.row)), Describe(r.color)) << "row " << r.row << " column " << x;
    }
  }
}

TEST(Effect_DrawGradient, PaintsEachCaseWhereItIsToldAndNowhereElse) {
  struct Case {
    const char* what;
    int left, top, width, height;
    std::int32_t start, end;
  };
  const Case cases[] = {
      {"white to black over three rows", 0, 0, 4, 3, 0xFFFFFF, 0x000000},
      {"two rows", 2, 1, 5, 2, 0x102030, 0x405060},
      {"equal colours", 1, 1, 6, 9, 0x7F7F7F, 0x7F7F7F},
      {"the top byte ignored", 0, 2, 3, 5, 0x1000000, 0x1FFFFFF},
      {"a system-colour code split as a plain integer", 5, 0, 2, 10, static_cast<std::int32_t>(0x8000000F), -1},
      {"one row: the start colour", 1, 5, 7, 1, 0x123456, 0xFFFFFF},
      {"one column", 4, 0, 1, 12, 0x000000, 0xFFFFFF},
      {"partly left of and above the canvas", -2, -3, 5, 6, 0x00FF00, 0xFF00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(12, 12);
    DrawGradient(canvas.Dc(), c.left, c.top, c.width, c.height, c.start, c.end);
    EXPECT_TRUE(PaintedExactly(canvas, RECT{c.left, c.top, c.left + c.width, c.top + c.height}, c.start, c.end));
  }
}

TEST(Effect_DrawGradient, SplitsNegativeAndOversizedColoursByTheirBytes) {
  Canvas canvas(3, 10);
  DrawGradient(canvas.Dc(), 0, 0, 3, 10, static_cast<std::int32_t>(0x8000000F), 0x1000000);
  EXPECT_EQ(Describe(canvas.At(1, 0)), Describe(RGB(15, 1, 1)));
  EXPECT_EQ(Describe(canvas.At(1, 9)), Describe(RGB(0, 0, 0)));
  DrawGradient(canvas.Dc(), 0, 0, 3, 10, -1, -1);
  EXPECT_EQ(Describe(canvas.At(2, 5)), Describe(RGB(255, 0, 0)));
}

TEST(Effect_DrawGradient, PaintsNothingForAnEmptyOrNegativeSize) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{0, 5}, {5, 0}, {0, 0}, {-3, 5}, {5, -3}, {-1, -1}, {INT_MIN, 5}, {5, INT_MIN}};
  for (const Size& s : sizes) {
    Canvas canvas(8, 8);
    DrawGradient(canvas.Dc(), 1, 1, s.width, s.height, 0xC08000, 0xFFFFFF);
    EXPECT_EQ(canvas.PaintedCount(), 0) << "width " << s.width << " height " << s.height;
  }
}

}  // namespace
