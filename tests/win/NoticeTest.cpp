// The notice in this process: the designed window and contents, the layout that
// follows its showing at the bottom-right of the work area, and the gradient
// behind the preview. The end-to-end tests check its pixels on the screen.
#include "app/Notice.h"

#include <gtest/gtest.h>

#include <string>

#include "FormLayout.h"
#include "TickScript.h"
#include "WinTestSupport.h"
#include "capture/PublicFunctions.h"
#include "support/Colours.h"
#include "support/Files.h"
#include "support/Layout.h"
#include "support/TempFolder.h"

namespace {

using wintest::Design;
using wintest::PlaceOf;

// A notice with the gradient colours that the main form would hold.
class ColouredNotice : public TNotice {
 public:
  ColouredNotice(std::int32_t top, std::int32_t bottom) : TNotice(wintest::FormOwner()) {
    FGrStart = top;
    FGrEnd = bottom;
  }
};

// Where a shown notice lies at 96 dots per inch: its outer box 150 by 160, 151
// and 161 pixels in from the work area's right and bottom edges.
std::string ShownPlace() {
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return Design(work.right - 151, work.bottom - 161, 150, 160);
}

std::string OuterPlace(const TNotice& notice) {
  RECT outer;
  ::GetWindowRect(notice.Handle(), &outer);
  return wintest::Text(outer);
}

TEST(NoticeTest, WindowIsTheDesignedDialogFrame) {
  TNotice notice(wintest::FormOwner());
  const HWND window = notice.Handle();
  EXPECT_EQ(wintest::WindowText(window), "frmMain");
  EXPECT_EQ(wintest::ScreenCorner(window), "844,303");
  EXPECT_EQ(wintest::ClientSize(window), "142x151");
  EXPECT_TRUE(wintest::HasStyle(window, WS_POPUP | WS_CAPTION));
  EXPECT_TRUE(wintest::HasExStyle(window, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
  EXPECT_FALSE(wintest::HasStyle(window, WS_THICKFRAME)) << "not resizable";
  EXPECT_FALSE(wintest::HasStyle(window, WS_MINIMIZEBOX));
  EXPECT_FALSE(wintest::HasStyle(window, WS_MAXIMIZEBOX));
  EXPECT_EQ(::GetWindow(window, GW_OWNER), wintest::FormOwner());
  EXPECT_FALSE(notice.Visible()) << "created hidden";
}

TEST(NoticeTest, ContentsLieWhereTheDesignPutsThem) {
  TNotice notice(wintest::FormOwner());
  struct Case {
    const char* name;
    std::string place;
    std::string designed;
  };
  const Case cases[] = {
      {"pnlBase", PlaceOf(notice.pnlBase), Design(0, 0, 142, 151)},
      // The rest lies in pnlBase's client area, inside its sunken edge.
      {"pbxBase", PlaceOf(notice.pbxBase), Design(0, 0, 138, 122)},
      {"lblFileName", PlaceOf(notice.lblFileName), Design(0, 104, 138, 17)},
      {"imgPreview", PlaceOf(notice.imgPreview), Design(8, 8, 123, 91)},
      {"pnlMessage", PlaceOf(notice.pnlMessage), Design(0, 122, 138, 25)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.place, c.designed) << c.name;

  EXPECT_TRUE(wintest::HasExStyle(notice.pnlBase.Handle(), WS_EX_CLIENTEDGE));
  EXPECT_FALSE(wintest::HasStyle(notice.pnlMessage.Handle(), WS_BORDER));
  EXPECT_FALSE(wintest::HasExStyle(notice.pnlMessage.Handle(), WS_EX_CLIENTEDGE));
  EXPECT_EQ(notice.pnlMessage.Color(), RGB(255, 251, 240));
  EXPECT_EQ(notice.pnlMessage.Caption(), "壁紙を保存しました");
  EXPECT_EQ(wintest::FontHeight(notice.pnlMessage.Font()), -12) << "the form's font";
  EXPECT_EQ(wintest::FontWeight(notice.pnlMessage.Font()), FW_NORMAL);
  EXPECT_EQ(notice.lblFileName.Caption(), "02041601.bmp");
}

TEST(NoticeTest, ShowingPlacesItAtTheBottomRightOfTheWorkAreaOnTopAndTheContentsFollow) {
  TNotice notice(wintest::FormOwner());
  notice.ShowNotice();
  EXPECT_EQ(OuterPlace(notice), ShownPlace());
  EXPECT_TRUE(notice.Visible());
  EXPECT_TRUE(wintest::HasExStyle(notice.Handle(), WS_EX_TOPMOST));

  // pnlBase fills the new client area; the message strip keeps its height along
  // its bottom, and the paint box takes the rest.
  RECT client;
  ::GetClientRect(notice.Handle(), &client);
  EXPECT_EQ(PlaceOf(notice.pnlBase), wintest::Text(client));
  RECT inner;
  ::GetClientRect(notice.pnlBase.Handle(), &inner);
  EXPECT_EQ(PlaceOf(notice.pnlMessage), Design(0, inner.bottom - 25, inner.right, 25));
  EXPECT_EQ(PlaceOf(notice.pbxBase), Design(0, 0, inner.right, inner.bottom - 25));
  // The label and the image keep their designed places.
  EXPECT_EQ(PlaceOf(notice.lblFileName), Design(0, 104, 138, 17));
  EXPECT_EQ(PlaceOf(notice.imgPreview), Design(8, 8, 123, 91));
}

TEST(NoticeTest, AtEachScaleTheContentsAreTheDesignScaledAndTheStripKeepsItsScaledHeight) {
  using testsupport::ScaledLength;
  using testsupport::ScaledRect;
  TNotice notice(wintest::FormOwner());
  for (int dpi : {144, 192}) {
    SCOPED_TRACE(dpi);
    wintest::MoveToDpi(notice, dpi, POINT{10, 10});
    EXPECT_EQ(wintest::ClientSize(notice.Handle()),
              std::to_string(ScaledLength(142, dpi)) + "x" + std::to_string(ScaledLength(151, dpi)));
    RECT client;
    ::GetClientRect(notice.Handle(), &client);
    EXPECT_EQ(PlaceOf(notice.pnlBase), wintest::Text(client));
    RECT inner;
    ::GetClientRect(notice.pnlBase.Handle(), &inner);
    const int strip = ScaledLength(25, dpi);
    EXPECT_EQ(PlaceOf(notice.pnlMessage), Design(0, inner.bottom - strip, inner.right, strip));
    EXPECT_EQ(PlaceOf(notice.pbxBase), Design(0, 0, inner.right, inner.bottom - strip));
    EXPECT_EQ(PlaceOf(notice.imgPreview), wintest::Text(ScaledRect(testsupport::DesignBox(8, 8, 123, 91), dpi)));
    EXPECT_EQ(PlaceOf(notice.lblFileName), wintest::Text(ScaledRect(testsupport::DesignBox(0, 104, 138, 17), dpi)));
    EXPECT_EQ(PlaceOf(notice.lblPlaceholder), wintest::Text(ScaledRect(testsupport::DesignBox(8, 46, 123, 17), dpi)));
    EXPECT_EQ(wintest::FontHeight(notice.pnlMessage.Font()), -ScaledLength(12, dpi));
    EXPECT_EQ(wintest::FontHeight(notice.lblFileName.Font()), -ScaledLength(12, dpi));
    EXPECT_EQ(wintest::FontWeight(notice.lblFileName.Font()), FW_BOLD);
    const SIZE name = testsupport::TextExtent(notice.lblFileName.Font(), "02041601.bmp");
    EXPECT_LE(name.cx, notice.lblFileName.ClientWidth());
    EXPECT_LE(name.cy, notice.lblFileName.ClientHeight());
  }
}

TEST(NoticeTest, ShownItIsLaidOutForTheMonitorOfItsWorkAreaWhateverItWasBefore) {
  TNotice notice(wintest::FormOwner());
  // Last laid out for a monitor at 200 %.
  wintest::MoveToDpi(notice, 192, POINT{0, 0});
  ASSERT_EQ(PlaceOf(notice.imgPreview), Design(16, 16, 246, 182));
  notice.ShowNotice();
  // The work area's monitor here is at 96: the notice as designed.
  EXPECT_EQ(OuterPlace(notice), ShownPlace());
  EXPECT_EQ(PlaceOf(notice.imgPreview), Design(8, 8, 123, 91));
  EXPECT_EQ(PlaceOf(notice.lblFileName), Design(0, 104, 138, 17));
  EXPECT_EQ(wintest::FontHeight(notice.pnlMessage.Font()), -12);
}

TEST(NoticeTest, ThePaintBoxDrawsTheGradientFromTopToBottomColour) {
  const COLORREF top = RGB(0, 128, 192);
  const COLORREF bottom = RGB(255, 255, 255);
  ColouredNotice notice(static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom));
  const int width = notice.pbxBase.ClientWidth();
  const int height = notice.pbxBase.ClientHeight();
  MemoryDc dc(::CreateCompatibleDC(nullptr));
  const WindowDcScope screen(nullptr);
  BitmapHandle canvas(::CreateCompatibleBitmap(screen.Dc(), width, height));
  SelectObjectScope selected(dc.get(), canvas.get());
  notice.pbxBase.Paint(dc.get());
  for (int x : {0, width / 2, width - 1}) {
    EXPECT_EQ(::GetPixel(dc.get(), x, 0), top) << x;
    EXPECT_EQ(::GetPixel(dc.get(), x, height - 1), bottom) << x;
  }
}

}  // namespace

namespace {

// An archive of every format the sources give is previewed: the bitmaps of the
// browser file, the JPEG and PNG pictures that the system decodes.
TEST(NoticeTest, TheArchivedCopyIsPreviewedWhateverItsFormat) {
  testsupport::TempFolder archive;
  const std::string fixtures = GetAppDir() + "fixtures\\";
  const COLORREF red = RGB(255, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  // A one-pixel bitmap stretched over the whole preview: its blue, green, red bytes are 0x10, 0x17, 0x1E.
  const COLORREF bitmapPixel = RGB(0x1E, 0x17, 0x10);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    COLORREF topLeft, bottomRight;
    int tolerance;  // JPEG is lossy
  } cases[] = {
      {"26121701.jpg", testsupport::ReadFileBytes(fixtures + "quadrants.jpg").value(), red, white, 24},
      {"26121702.png", testsupport::ReadFileBytes(fixtures + "quadrants.png").value(), red, white, 0},
      {"26121703.bmp", wintest::SmallBitmap(1, 1, 0x10), bitmapPixel, bitmapPixel, 0},
  };
  TNotice notice(wintest::FormOwner());
  const int width = notice.imgPreview.ClientWidth();
  const int height = notice.imgPreview.ClientHeight();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFileBytes(archive.Path() + c.name, c.bytes);
    notice.LoadArchivedCopy(archive.Path() + c.name);
    EXPECT_EQ(notice.lblFileName.Caption(), c.name);
    MemoryDc dc(::CreateCompatibleDC(nullptr));
    const WindowDcScope screen(nullptr);
    BitmapHandle canvas(::CreateCompatibleBitmap(screen.Dc(), width, height));
    SelectObjectScope selected(dc.get(), canvas.get());
    ::PatBlt(dc.get(), 0, 0, width, height, BLACKNESS);  // what an empty preview leaves
    notice.imgPreview.Paint(dc.get());
    const COLORREF topLeft = ::GetPixel(dc.get(), width / 4, height / 4);
    const COLORREF bottomRight = ::GetPixel(dc.get(), width * 3 / 4, height * 3 / 4);
    EXPECT_TRUE(testsupport::NearColour(topLeft, c.topLeft, c.tolerance)) << std::hex << topLeft;
    EXPECT_TRUE(testsupport::NearColour(bottomRight, c.bottomRight, c.tolerance)) << std::hex << bottomRight;
  }
}

}  // namespace

namespace {

// Whether the pixel is part of a character: darker than the strip's cream.
bool IsInk(COLORREF pixel) { return GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 160; }

// A message longer than the strip is wide (the first start's count) is drawn
// whole, in a smaller font: no character is cut at either edge.
TEST(NoticeTest, AMessageWiderThanTheStripIsDrawnWholeInASmallerFont) {
  TNotice notice(wintest::FormOwner());
  notice.ShowNotice();
  for (const char* message : {"壁紙を保存しました", "3 枚の壁紙を保存しました", "12 枚の壁紙を保存しました"}) {
    notice.pnlMessage.SetCaption(message);
    ::UpdateWindow(notice.pnlMessage.Handle());
    RECT client;
    ::GetClientRect(notice.pnlMessage.Handle(), &client);
    const WindowDcScope dc(notice.pnlMessage.Handle());
    int inkAt = -1;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x : {0, 1, static_cast<int>(client.right) - 2, static_cast<int>(client.right) - 1}) {
        EXPECT_FALSE(IsInk(::GetPixel(dc.Dc(), x, y))) << message << ": a character cut at " << x << "," << y;
      }
      for (int x = 0; x < client.right && inkAt < 0; ++x) {
        if (IsInk(::GetPixel(dc.Dc(), x, y))) inkAt = x;
      }
    }
    EXPECT_GE(inkAt, 0) << message << ": nothing drawn";
  }
}

}  // namespace
