// Forms at the resolution of their monitor: what a form does with the system's
// message that it moved to a monitor of another scale, and a picture drawn at
// its own size, whose pixels are design pixels. The dialogs' own layouts at each
// scale are tested with each dialog.
#include <gtest/gtest.h>

#include <cstdint>

#include "FormLayout.h"
#include "classlib/Form.h"
#include "classlib/Image.h"
#include "classlib/Panel.h"
#include "support/Colours.h"

namespace {

const FormDesign kTestDesign{"TDpiTestForm", "dpi", TBorderStyle::bsToolWindow, 100, 80, 120, 90};

// An 8 by 8 picture of four single-coloured quadrants.
BitmapHandle QuadrantPicture(const COLORREF (&colours)[4]) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 8;
  info.bmiHeader.biHeight = -8;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  BitmapHandle picture(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const COLORREF c = colours[(y < 4 ? 0 : 2) + (x < 4 ? 0 : 1)];
      pixels[y * 8 + x] = static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
    }
  }
  return picture;
}

TEST(Dpi_Form, TheMessageOfAMoveWithinOneResolutionLeavesTheFormAsItIs) {
  TForm form(kTestDesign, wintest::FormOwner());
  TPanel panel(form, 10, 10, 50, 30);
  wintest::MoveToDpi(form, 96, POINT{300, 200});
  EXPECT_EQ(wintest::ScreenCorner(form.Handle()), "100,80") << "a form laid out for 96 already stays";
  EXPECT_EQ(wintest::ClientSize(form.Handle()), "120x90");
  EXPECT_EQ(wintest::PlaceOf(panel), wintest::Design(10, 10, 50, 30));

  wintest::MoveToDpi(form, 144, POINT{300, 200});
  EXPECT_EQ(wintest::ScreenCorner(form.Handle()), "300,200");
  EXPECT_EQ(wintest::ClientSize(form.Handle()), "180x135");
  EXPECT_EQ(wintest::PlaceOf(panel), wintest::Design(15, 15, 75, 45));
  // Made after the move: at the form's resolution from the start.
  TPanel later(form, 20, 40, 8, 8);
  EXPECT_EQ(wintest::PlaceOf(later), wintest::Design(30, 60, 12, 12));
}

TEST(Dpi_Image, APictureAtItsOwnSizeIsDrawnAtThatSizeScaled) {
  TForm form(kTestDesign, wintest::FormOwner());
  TImage image(form, 0, 0, 40, 40, ImageScaling::ActualSize);
  const COLORREF colours[4] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(230, 230, 40)};
  image.SetPicture(QuadrantPicture(colours));
  const COLORREF background = RGB(1, 2, 3);
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    wintest::MoveToDpi(form, dpi, POINT{50, 50});
    const int quadrant = 4 * dpi / 96;
    const WindowDcScope screen(nullptr);
    MemoryDc dc(::CreateCompatibleDC(screen.Dc()));
    BitmapHandle canvas(::CreateCompatibleBitmap(screen.Dc(), 4 * quadrant, 4 * quadrant));
    const SelectObjectScope selected(dc.get(), canvas.get());
    const BrushHandle fill(::CreateSolidBrush(background));
    const RECT all{0, 0, 4 * quadrant, 4 * quadrant};
    ::FillRect(dc.get(), &all, fill.get());
    image.Paint(dc.get());
    // The middle of each quadrant, and just beyond the picture's scaled size.
    const int middle = quadrant / 2;
    EXPECT_TRUE(testsupport::NearColour(::GetPixel(dc.get(), middle, middle), colours[0], 8));
    EXPECT_TRUE(testsupport::NearColour(::GetPixel(dc.get(), quadrant + middle, middle), colours[1], 8));
    EXPECT_TRUE(testsupport::NearColour(::GetPixel(dc.get(), middle, quadrant + middle), colours[2], 8));
    EXPECT_TRUE(testsupport::NearColour(::GetPixel(dc.get(), quadrant + middle, quadrant + middle), colours[3], 8));
    EXPECT_EQ(::GetPixel(dc.get(), 2 * quadrant, middle), background);
    EXPECT_EQ(::GetPixel(dc.get(), middle, 2 * quadrant), background);
  }
}

}  // namespace
