// The options dialog in this process: its layout, how it ends, its pages, the
// preview, and the colour chooser and folder browser it opens, driven from
// inside the modal loops the test thread waits in.
#include "settings/OptionForm.h"

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormLayout.h"
#include "TickScript.h"
#include "classlib/UiText.h"
#include "support/Layout.h"
#include "support/TempFolder.h"

namespace {

using wintest::Click;
using wintest::Design;
using wintest::Do;
using wintest::PlaceOf;
using wintest::Post;
using wintest::PressDialogButton;
using wintest::PressKey;
using wintest::SelectFolder;
using wintest::ShowModalScripted;
using wintest::Step;
using wintest::WaitForDialog;
using testsupport::DesignBox;
using testsupport::ScaledLength;

// The resolutions of monitors at 100 %, 150 % and 200 %.
const int kResolutions[] = {96, 144, 192};

// The colour chooser's boxes for red, green and blue.
const int kRedBox = 706;
const int kGreenBox = 707;
const int kBlueBox = 708;

// The fixture makes a new hidden form for every test, so the active page, the panel colours and
// the chooser's last colour never leak from one test into the next. Its helpers return steps
// instead of acting at once: a test lists them, and they run later, while the dialog's modal loop
// is going.
class OptionFormTest : public ::testing::Test {
 protected:
  // Runs once before the first fixture object exists. The form is a member built with each
  // fixture, so the application has to be ready before then.
  static void SetUpTestSuite() { wintest::EnsureApplication(); }

  // The main form fills the folder before every showing: a full path, which OK takes.
  OptionFormTest() { form_.edtSaveDir.SetText(kFullPath); }

  // Tests that need OK to be refused overwrite this text first; the others rely on it whenever
  // they close the dialog with OK.
  static constexpr char kFullPath[] = "C:\\archive";

  // A click in the middle of a tab, as the user selects a page.
  Step ClickTab(int index) {
    // The index is captured by value because the step outlives this call. The tab's rectangle and
    // the strip are looked up only when the step runs, since the strip does not exist before the
    // first showing.
    return Do([this, index] {
      RECT tab{};
      ::SendMessageA(form_.pageOption.Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&tab));
      // The click goes to the window under the point: the tab strip.
      const POINT middle{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
      // The pages cover only the area below the tabs, so a point inside a tab finds the strip and
      // not a page.
      const HWND strip = ::ChildWindowFromPoint(form_.pageOption.Handle(), middle);
      // The same point serves as a position in the page control and in the strip, which holds as
      // long as the strip fills the page control from its top left corner.
      const LPARAM point = MAKELPARAM(middle.x, middle.y);
      ::PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, point);
      ::PostMessageA(strip, WM_LBUTTONUP, 0, point);
    });
  }

  // The button's handle is read while the step list is being built. That works before the dialog
  // is shown because the button's window is there from the start, unlike the tab strip.
  Step ClickOk() { return Post(form_.btnOK.Handle(), BM_CLICK); }
  Step ClickCancel() { return Post(form_.btnCancel.Handle(), BM_CLICK); }

  // The colour of a pixel of the preview as the screen shows it.
  COLORREF PreviewPixel(int x, int y) const {
    // The pixel comes from the window's own device context, so the colour page must be showing and
    // painted by then. Coordinates count from the client corner of Panel4, where the preview
    // starts too, so 0 to 100 are valid both ways.
    const HWND panel = form_.Panel4.Handle();
    HDC dc = ::GetDC(panel);
    const COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(panel, dc);
    return color;
  }

  // The chooser's red, green and blue boxes as "r,g,b".
  static std::string ChooserColour(HWND chooser) {
    // A comma goes in front of each value except the first: boxes holding 10, 20 and 30 give
    // "10,20,30".
    std::string text;
    for (int box : {kRedBox, kGreenBox, kBlueBox}) {
      char value[16] = {};
      ::GetDlgItemTextA(chooser, box, value, sizeof value);
      text += (text.empty() ? "" : ",") + std::string(value);
    }
    return text;
  }

  // Types a colour into the chooser, as the user does in its boxes.
  static Step TypeColour(const HWND& chooser, int red, int green, int blue) {
    // The window handle is captured by reference because it is still null when the list is built;
    // WaitForDialog fills it in while the script runs. The caller's variable must therefore
    // outlive the showing, and a temporary must not be passed. The colour values are copied.
    return Do([&chooser, red, green, blue] {
      ::SetDlgItemTextA(chooser, kRedBox, std::to_string(red).c_str());
      ::SetDlgItemTextA(chooser, kGreenBox, std::to_string(green).c_str());
      ::SetDlgItemTextA(chooser, kBlueBox, std::to_string(blue).c_str());
    });
  }

  // Initialised before the constructor's body runs, which is why the body can already set the
  // folder text.
  TfrmOption form_{wintest::FormOwner()};
};

TEST_F(OptionFormTest, WindowIsTheDesignedToolWindow) {
  const HWND window = form_.Handle();
  EXPECT_EQ(wintest::WindowText(window), "オプション");
  EXPECT_EQ(wintest::ScreenCorner(window), "340,216");
  EXPECT_EQ(wintest::ClientSize(window), "216x244");
  EXPECT_TRUE(wintest::HasExStyle(window, WS_EX_TOOLWINDOW));
  EXPECT_TRUE(wintest::HasStyle(window, WS_CAPTION | WS_SYSMENU));
  EXPECT_FALSE(wintest::HasStyle(window, WS_THICKFRAME)) << "not resizable";
  EXPECT_EQ(::GetWindow(window, GW_OWNER), wintest::FormOwner());
  // A negative height is the height of the characters themselves, without the font's internal
  // leading; a positive one would be the height of the whole cell.
  EXPECT_EQ(wintest::FontHeight(form_.Font()), -12);
  EXPECT_FALSE(form_.Visible()) << "created hidden";
}

// Places are relative to the parent window, so a place means something only together with its
// parent, and each row checks both. A control moved in the design has to be changed here and in
// DialogParts, which repeats the same boxes.
TEST_F(OptionFormTest, ControlsLieInTheirParentsWhereTheDesignPutsThem) {
  struct Case {
    const char* name;
    HWND parent;
    HWND expectedParent;
    std::string place;
    std::string designed;
  };
  const HWND form = form_.Handle();
  const HWND page1 = form_.TabSheet1.Handle();
  const HWND page2 = form_.TabSheet2.Handle();
  const HWND page3 = form_.TabSheet3.Handle();
  auto parentOf = [](const TWinControl& control) { return ::GetParent(control.Handle()); };
  // For pbPreview and Bevel1 the parent is written in directly, so these two rows test the place
  // only.
  const Case cases[] = {
      {"pageOption", parentOf(form_.pageOption), form, PlaceOf(form_.pageOption), Design(8, 8, 201, 191)},
      {"edtSaveDir", parentOf(form_.edtSaveDir), page1, PlaceOf(form_.edtSaveDir), Design(8, 32, 137, 24)},
      {"Button1", parentOf(form_.Button1), page1, PlaceOf(form_.Button1), Design(152, 32, 33, 25)},
      {"pnlGrStart", parentOf(form_.pnlGrStart), page2, PlaceOf(form_.pnlGrStart), Design(16, 16, 33, 33)},
      {"Panel2", parentOf(form_.Panel2), page2, PlaceOf(form_.Panel2), Design(16, 48, 33, 41)},
      {"pnlGrEnd", parentOf(form_.pnlGrEnd), page2, PlaceOf(form_.pnlGrEnd), Design(16, 88, 33, 33)},
      {"Panel4", parentOf(form_.Panel4), page2, PlaceOf(form_.Panel4), Design(72, 16, 105, 105)},
      {"pbPreview", form_.Panel4.Handle(), form_.Panel4.Handle(), PlaceOf(form_.pbPreview),
       Design(0, 0, 101, 101)},
      {"chkWatchIE", parentOf(form_.chkWatchIE), page3, PlaceOf(form_.chkWatchIE), Design(8, 16, 177, 17)},
      {"chkWatchWindows", parentOf(form_.chkWatchWindows), page3, PlaceOf(form_.chkWatchWindows),
       Design(8, 36, 177, 30)},
      {"chkWatchFirefox", parentOf(form_.chkWatchFirefox), page3, PlaceOf(form_.chkWatchFirefox),
       Design(8, 69, 177, 17)},
      {"chkWatchSpotlight", parentOf(form_.chkWatchSpotlight), page3, PlaceOf(form_.chkWatchSpotlight),
       Design(8, 89, 177, 30)},
      {"chkRunAtSignIn", parentOf(form_.chkRunAtSignIn), page3, PlaceOf(form_.chkRunAtSignIn),
       Design(8, 126, 177, 30)},
      {"Bevel1", form, form, PlaceOf(form_.Bevel1), Design(0, 206, 217, 9)},
      {"btnOK", parentOf(form_.btnOK), form, PlaceOf(form_.btnOK), Design(112, 214, 97, 25)},
      {"btnCancel", parentOf(form_.btnCancel), form, PlaceOf(form_.btnCancel), Design(7, 214, 97, 25)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.parent, c.expectedParent) << c.name;
    EXPECT_EQ(c.place, c.designed) << c.name;
  }
  // The preview fills the client area of its sunken frame.
  EXPECT_EQ(wintest::ClientSize(form_.Panel4.Handle()), "101x101");
  // The folder's label starts at its designed place and is as large as its text,
  // which the designed 91 by 12 pixels cut where the font is wider or taller.
  const SIZE text = testsupport::TextExtent(form_.Label1.Font(), form_.Label1.Caption());
  EXPECT_EQ(PlaceOf(form_.Label1), Design(8, 16, text.cx, text.cy));
}

// Every part of the dialog with its parent and its design, for the layout checks.
std::vector<testsupport::LayoutPart> DialogParts(const TfrmOption& form) {
  using wintest::Part;
  // Each parent named here has an entry of the same name in DialogHolders; a part put into another
  // container needs its holder there as well.
  return {
      Part("pageOption", "form", form.pageOption, DesignBox(8, 8, 201, 191)),
      Part("Label1", "TabSheet1", form.Label1, DesignBox(8, 16, 91, 12), true),
      Part("edtSaveDir", "TabSheet1", form.edtSaveDir, DesignBox(8, 32, 137, 24)),
      Part("Button1", "TabSheet1", form.Button1, DesignBox(152, 32, 33, 25)),
      Part("pnlGrStart", "TabSheet2", form.pnlGrStart, DesignBox(16, 16, 33, 33)),
      Part("Panel2", "TabSheet2", form.Panel2, DesignBox(16, 48, 33, 41)),
      Part("pnlGrEnd", "TabSheet2", form.pnlGrEnd, DesignBox(16, 88, 33, 33)),
      Part("Panel4", "TabSheet2", form.Panel4, DesignBox(72, 16, 105, 105)),
      Part("pbPreview", "Panel4", form.pbPreview, DesignBox(0, 0, 101, 101)),
      Part("chkWatchIE", "TabSheet3", form.chkWatchIE, DesignBox(8, 16, 177, 17)),
      Part("chkWatchWindows", "TabSheet3", form.chkWatchWindows, DesignBox(8, 36, 177, 30)),
      Part("chkWatchFirefox", "TabSheet3", form.chkWatchFirefox, DesignBox(8, 69, 177, 17)),
      Part("chkWatchSpotlight", "TabSheet3", form.chkWatchSpotlight, DesignBox(8, 89, 177, 30)),
      Part("chkRunAtSignIn", "TabSheet3", form.chkRunAtSignIn, DesignBox(8, 126, 177, 30)),
      Part("Bevel1", "form", form.Bevel1, DesignBox(0, 206, 217, 9)),
      Part("btnOK", "form", form.btnOK, DesignBox(112, 214, 97, 25)),
      Part("btnCancel", "form", form.btnCancel, DesignBox(7, 214, 97, 25)),
  };
}

// The windows that hold the parts. A page covers what the tabs leave of the page
// control at any resolution; in design pixels, that area is taken back to 96.
std::vector<testsupport::LayoutParent> DialogHolders(const TfrmOption& form, int dpi) {
  // A client rectangle starts at 0,0, so right and bottom are the page's width and height. A page
  // 300 pixels wide at 144 dpi counts as 300 * 96 / 144 = 200 design pixels.
  auto page = [dpi](const char* name, const TTabSheet& sheet) {
    RECT client;
    ::GetClientRect(sheet.Handle(), &client);
    return testsupport::LayoutParent{name, client,
                                     RECT{0, 0, ::MulDiv(client.right, 96, dpi), ::MulDiv(client.bottom, 96, dpi)}};
  };
  // The form and Panel4 have a fixed designed size, while the pages are measured from their
  // windows. This must therefore be called after the move to the given resolution, or the pages'
  // sizes belong to the one before.
  return {wintest::Holder("form", form.Handle(), DesignBox(0, 0, 216, 244)), page("TabSheet1", form.TabSheet1),
          page("TabSheet2", form.TabSheet2), page("TabSheet3", form.TabSheet3),
          wintest::Holder("Panel4", form.Panel4.Handle(), DesignBox(0, 0, 101, 101))};
}

TEST_F(OptionFormTest, MovedToAMonitorOfAnotherScaleItIsLaidOutAgainForIt) {
  // The tab strip is made at the first showing; its pages follow it from then on.
  ShowModalScripted(form_, {ClickCancel()});
  const HWND window = form_.Handle();
  // Back to 96 last: the design again, exactly.
  for (int dpi : {144, 192, 96}) {
    SCOPED_TRACE(dpi);
    // Asked before the move, the form gives a size for the new resolution:
    // its client area scaled, and a frame.
    SIZE asked{};
    // The form writes its answer through the pointer and returns nonzero for having done so; with
    // nothing written, the size would stay 0 by 0 and fail the next two checks as well.
    EXPECT_TRUE(::SendMessageA(window, 0x02E4, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&asked)));
    // Strictly greater, because the window is larger than its client area by the frame: at 144 dpi
    // the width must exceed 216 * 1.5 = 324.
    EXPECT_GT(asked.cx, ScaledLength(216, dpi));
    EXPECT_GT(asked.cy, ScaledLength(244, dpi));
    // The target differs in every round, for example 144,72 and then 192,96, so a form that stayed
    // where it was cannot pass the position check.
    wintest::MoveToDpi(form_, dpi, POINT{dpi, dpi / 2});
    EXPECT_EQ(wintest::ScreenCorner(window), std::to_string(dpi) + "," + std::to_string(dpi / 2))
        << "at the system's suggested place";
    EXPECT_EQ(wintest::ClientSize(window),
              std::to_string(ScaledLength(216, dpi)) + "x" + std::to_string(ScaledLength(244, dpi)));
    // The fonts must grow with the boxes: at 144 dpi the form's 12 becomes 18 and the folder box's
    // 16 becomes 24.
    EXPECT_EQ(wintest::FontHeight(form_.Font()), -ScaledLength(12, dpi));
    EXPECT_EQ(wintest::FontHeight(form_.edtSaveDir.Font()), -ScaledLength(16, dpi));
    EXPECT_EQ(wintest::FontHeight(form_.Label1.Font()), -ScaledLength(12, dpi));

    // The parts are held against the design for this resolution and not against the round before,
    // so rounding that piles up from move to move is not taken over into what is expected.
    const auto faults = testsupport::LayoutFaults(DialogParts(form_), DialogHolders(form_, dpi), dpi);
    EXPECT_TRUE(faults.empty()) << testsupport::Listed(faults);
    // The pages cover the strip's display area for the new tab height.
    RECT display;
    ::GetClientRect(form_.pageOption.Handle(), &display);
    ::SendMessageA(form_.pageOption.Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (const TTabSheet* page : {&form_.TabSheet1, &form_.TabSheet2, &form_.TabSheet3}) {
      EXPECT_EQ(PlaceOf(*page), wintest::Text(display));
    }
  }
  EXPECT_EQ(wintest::ClientSize(window), "216x244");
}

// The address of the caller's vector travels through the enumeration as its LPARAM. It stays valid
// because EnumChildWindows returns only after the last call.
BOOL CALLBACK CollectTabStrip(HWND window, LPARAM found) {
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  if (std::string(name) == WC_TABCONTROLA) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  // FALSE would end the enumeration at the first window, and a second strip would go unnoticed.
  return TRUE;
}

// The windows of the system's tab strip class among the page control's children.
std::vector<HWND> TabStrips(HWND pageControl) {
  std::vector<HWND> strips;
  ::EnumChildWindows(pageControl, &CollectTabStrip, reinterpret_cast<LPARAM>(&strips));
  return strips;
}

// Counts the strips before, during and after showings. The middle count is taken from inside the
// modal loop, so it proves the strip is there while the user sees the dialog and not just after it
// closed.
TEST_F(OptionFormTest, TabStripIsMadeWhenTheDialogIsFirstShownBeneathThePages) {
  // The dialog is made at start-up; a program whose dialog stays closed never
  // needs the common controls.
  EXPECT_TRUE(TabStrips(form_.pageOption.Handle()).empty()) << "a tab strip before the dialog was shown";
  std::vector<HWND> shown;
  ShowModalScripted(form_, {Do([&] { shown = TabStrips(form_.pageOption.Handle()); }), ClickCancel()});
  // An assertion that ends the test, because front() on an empty vector is undefined.
  ASSERT_EQ(shown.size(), 1u);
  const HWND strip = shown.front();
  EXPECT_EQ(::GetParent(strip), form_.pageOption.Handle());
  // Last in the stacking order, so the pages over its display area are seen.
  EXPECT_EQ(::GetWindow(strip, GW_HWNDNEXT), nullptr);
  // ClickTab depends on this: it uses one point for both windows.
  EXPECT_EQ(wintest::ClientSize(strip), wintest::ClientSize(form_.pageOption.Handle()));
  // Showing it again makes no second strip.
  ShowModalScripted(form_, {ClickCancel()});
  // Compares the handles and not only their number, so a strip destroyed and made anew would fail
  // too.
  EXPECT_EQ(TabStrips(form_.pageOption.Handle()), shown);
}

// The dialog is never shown here, so no strip exists yet and the page control has to answer the
// tab messages itself, with the same geometry the pages are given.
TEST_F(OptionFormTest, PagesCoverTheTabControlsDisplayArea) {
  ASSERT_EQ(form_.pageOption.PageCount(), 3);
  RECT display;
  ::GetClientRect(form_.pageOption.Handle(), &display);
  ::SendMessageA(form_.pageOption.Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  // The rectangle starts as the client area with top 0, so a message nobody answers leaves 0 and
  // fails here.
  EXPECT_GT(display.top, 10) << "below the tabs";
  for (const TTabSheet* page : {&form_.TabSheet1, &form_.TabSheet2, &form_.TabSheet3}) {
    EXPECT_EQ(::GetParent(page->Handle()), form_.pageOption.Handle());
    EXPECT_EQ(PlaceOf(*page), wintest::Text(display));
  }
}

TEST_F(OptionFormTest, TextsColoursAndFonts) {
  const char* const tabs[] = {"フォルダ", "配色", "監視"};
  for (int index = 0; index < 3; ++index) {
    // Zeroed for each tab, so an unanswered request leaves an empty text, which matches none of
    // the expected ones, and not the text of the tab before.
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(form_.pageOption.Handle(), TCM_GETITEMA, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, tabs[index]);
  }
  EXPECT_EQ(form_.Label1.Caption(), "壁紙保存フォルダ");
  EXPECT_EQ(form_.Button1.Caption(), "...");
  EXPECT_EQ(form_.btnOK.Caption(), "OK");
  EXPECT_EQ(form_.btnCancel.Caption(), "Cancel");
  EXPECT_EQ(wintest::FontHeight(form_.edtSaveDir.Font()), -16);
  EXPECT_TRUE(wintest::HasExStyle(form_.edtSaveDir.Handle(), WS_EX_CLIENTEDGE));

  struct PanelCase {
    const char* name;
    const TPanel& panel;
    const char* caption;
    // The sunken edge takes two pixels on each side, which is how Panel4, 105 by 105 in the
    // design, has a client area of 101 by 101 for the preview.
    bool sunken;
  };
  const PanelCase panels[] = {
      {"pnlGrStart", form_.pnlGrStart, "上", true},
      {"Panel2", form_.Panel2, "↓", false},
      {"pnlGrEnd", form_.pnlGrEnd, "下", true},
      {"Panel4", form_.Panel4, "", true},
  };
  for (const PanelCase& c : panels) {
    EXPECT_EQ(c.panel.Caption(), c.caption) << c.name;
    EXPECT_EQ(wintest::HasExStyle(c.panel.Handle(), WS_EX_CLIENTEDGE), c.sunken) << c.name;
  }
  EXPECT_EQ(form_.pnlGrStart.Color(), RGB(0, 128, 128)) << "teal in the design";
  EXPECT_EQ(form_.pnlGrEnd.Color(), RGB(255, 255, 255)) << "white in the design";
}

TEST_F(OptionFormTest, OkIsTheDefaultButtonAndNoButtonAnswersEscape) {
  // The answer packs two values: the high word says whether there is a default button at all, the
  // low word is its id. The id means nothing unless the high word is DC_HASDEFID.
  const LRESULT defaultId = ::SendMessageA(form_.Handle(), DM_GETDEFID, 0, 0);
  EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
  EXPECT_EQ(LOWORD(defaultId), form_.btnOK.Id());
  EXPECT_TRUE(wintest::HasStyle(form_.btnOK.Handle(), BS_DEFPUSHBUTTON));
  EXPECT_FALSE(wintest::HasStyle(form_.btnCancel.Handle(), BS_DEFPUSHBUTTON));
  for (const TButton* button : {&form_.btnOK, &form_.btnCancel, &form_.Button1}) {
    // The system's dialog handling turns Escape into a command with the id IDCANCEL. A button with
    // that id would be pressed by Escape, and EscapeDoesNothing would fail.
    EXPECT_NE(button->Id(), IDCANCEL);
    EXPECT_TRUE(wintest::HasStyle(button->Handle(), WS_TABSTOP));
  }
  EXPECT_LT(form_.btnCancel.BoundsRect().right, form_.btnOK.BoundsRect().left) << "Cancel stands left of OK";
}

// The check boxes of the watch page, in their tab order.
std::vector<const TCheckBox*> WatchPageBoxes(const TfrmOption& form) {
  // The order matters to the watch page test, which pairs the boxes with its captions by index and
  // checks that each box follows the one before. The pointers lead into the form and are valid
  // only while it lives.
  return {&form.chkWatchIE, &form.chkWatchWindows, &form.chkWatchFirefox, &form.chkWatchSpotlight,
          &form.chkRunAtSignIn};
}

TEST_F(OptionFormTest, WatchPageHasACheckBoxPerSourceAndOneForSignInInTabOrder) {
  // Paired by position with WatchPageBoxes: a new box needs a caption at the same index, or the
  // loop reads past the end of this array.
  const char* const captions[] = {"Internet Explorer の壁紙", "Windows のデスクトップの背景", "Firefox の壁紙",
                                  "Windows スポットライトの画像 (ロック画面)", "Windows の起動時に Tapestra を起動する"};
  const auto boxes = WatchPageBoxes(form_);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const HWND box = boxes[i]->Handle();
    EXPECT_EQ(boxes[i]->Caption(), captions[i]);
    // The button kind is a number in the low bits and not a set of flags, so it is masked out and
    // compared whole; a plain bit test would also accept other kinds.
    EXPECT_EQ(::GetWindowLongA(box, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX) << captions[i];
    EXPECT_TRUE(wintest::HasStyle(box, WS_TABSTOP)) << captions[i];
    EXPECT_EQ(boxes[i]->Font(), form_.Font()) << captions[i] << " in the form's font";
    EXPECT_NE(boxes[i]->Id(), IDOK);
    EXPECT_NE(boxes[i]->Id(), IDCANCEL);
    // Tab goes from box to box, top to bottom.
    const HWND next = i + 1 < boxes.size() ? boxes[i + 1]->Handle() : nullptr;
    // The order of sibling windows is the order in which Tab visits them. The last box must have
    // no sibling after it, hence the null.
    EXPECT_EQ(::GetWindow(box, GW_HWNDNEXT), next) << "after " << captions[i];
  }
  EXPECT_EQ(::GetWindow(form_.TabSheet3.Handle(), GW_CHILD), form_.chkWatchIE.Handle()) << "first in the page";
  // The page covers the tab control's display area once the strip exists; every box lies inside it.
  ShowModalScripted(form_, {ClickCancel()});
  RECT page{};
  ::GetClientRect(form_.TabSheet3.Handle(), &page);
  for (const TCheckBox* check : boxes) {
    // Both rectangles are in the page's client coordinates. The overlap equals the box's own place
    // only if the box lies wholly inside: a box reaching from 8 to 185 on a page 180 wide would
    // overlap up to 180 and differ.
    RECT place = check->BoundsRect();
    RECT inside{};
    ::IntersectRect(&inside, &place, &page);
    EXPECT_TRUE(::EqualRect(&inside, &place)) << check->Caption() << " at " << wintest::Text(place)
                                               << " leaves the page " << wintest::Text(page);
  }
  // These are the boxes designed 30 pixels high, room for a second line; the other two are 17 high
  // and stay on one.
  for (const TCheckBox* wrapped : {&form_.chkWatchWindows, &form_.chkWatchSpotlight, &form_.chkRunAtSignIn}) {
    EXPECT_TRUE(wintest::HasStyle(wrapped->Handle(), BS_MULTILINE)) << wrapped->Caption() << " may wrap";
  }
  // The pages come before the buttons below them.
  EXPECT_EQ(::GetWindow(form_.pageOption.Handle(), GW_HWNDNEXT), form_.btnOK.Handle());
}

// Every caption whole in its box at each resolution, in the language the form was made in.
void ExpectEveryCaptionFits(TfrmOption& form) {
  // Read once before the first move; the loop scales it to each resolution itself, together with a
  // gap of 4 pixels.
  const int checkMark = ::GetSystemMetrics(SM_CXMENUCHECK);
  for (int dpi : kResolutions) {
    SCOPED_TRACE(dpi);
    // Has to come first in the round: the fonts and box sizes read below are those of the
    // resolution the form was moved to last.
    wintest::MoveToDpi(form, dpi, POINT{20, 20});
    // One line, whole, in the label's own box.
    const SIZE label = testsupport::TextExtent(form.Label1.Font(), form.Label1.Caption());
    EXPECT_LE(label.cx, form.Label1.ClientWidth()) << form.Label1.Caption();
    EXPECT_LE(label.cy, form.Label1.ClientHeight()) << form.Label1.Caption();
    // A button's caption inside its edges.
    for (const TButton* button : {&form.Button1, &form.btnOK, &form.btnCancel}) {
      // The 6 pixels stand for the edges and are scaled as well, to 9 at 144 dpi and 12 at 192.
      // The browse button, 33 wide at 96 dpi, so has 27 pixels for its caption.
      const SIZE text = testsupport::TextExtent(button->Font(), button->Caption());
      EXPECT_LE(text.cx + ScaledLength(6, dpi), button->ClientWidth()) << button->Caption();
      EXPECT_LE(text.cy + ScaledLength(6, dpi), button->ClientHeight()) << button->Caption();
    }
    // The folder's line inside the edit box's sunken edge.
    const WindowDcScope screen(nullptr);
    TEXTMETRICA folderMetrics{};
    {
      // The braces end this selection before the form's font is selected into the same device
      // context further down.
      const SelectObjectScope font(screen.Dc(), form.edtSaveDir.Font());
      ::GetTextMetricsA(screen.Dc(), &folderMetrics);
    }
    RECT inside;
    ::GetClientRect(form.edtSaveDir.Handle(), &inside);
    // The client area leaves out the sunken edge and starts at 0, so its bottom is the height that
    // remains for the line.
    EXPECT_LE(folderMetrics.tmHeight, inside.bottom);
    // A check box's caption beside its box: on one line, or on as many as the box
    // is designed to take where it may wrap.
    const SelectObjectScope font(screen.Dc(), form.Font());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(screen.Dc(), &metrics);
    for (const TCheckBox* check : WatchPageBoxes(form)) {
      const std::string caption = check->Caption();
      // What is left for the text beside the mark. With a mark 15 pixels wide, a box of 177 at 96
      // dpi leaves 177 - 19 = 158.
      const int room = check->ClientWidth() - ScaledLength(checkMark + 4, dpi);
      // DT_CALCRECT draws nothing; it wraps the text at this width and moves the bottom down to
      // the last line. Only a single word wider than the room pushes the right edge out, which is
      // what the first check below catches.
      RECT text{0, 0, room, 0};
      ::DrawTextA(screen.Dc(), caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      EXPECT_LE(text.right, room) << caption;
      EXPECT_LE(text.bottom, check->ClientHeight()) << caption;
      // Without BS_MULTILINE the box draws a single line, so a calculation that needed a second
      // one means the caption would be cut off, even where the box is high enough.
      if (!wintest::HasStyle(check->Handle(), BS_MULTILINE)) {
        EXPECT_LE(text.bottom, metrics.tmHeight) << caption << " wraps";
      }
    }
  }
}

TEST_F(OptionFormTest, EveryCaptionFitsItsBoxAtEachScale) { ExpectEveryCaptionFits(form_); }

// The run's language for the length of a scope, Japanese again after it.
class EnglishScope {
 public:
  // The language holds for the whole run and other tests compare Japanese texts, so it must go
  // back even if a test is left early. The destructor sets Japanese and not whatever was set
  // before, so these scopes cannot be nested.
  EnglishScope() { SetUiLanguage(UiLanguage::English); }
  ~EnglishScope() { SetUiLanguage(UiLanguage::Japanese); }
  // A copy would switch the language back when it is destroyed, while the first object's scope is
  // still running.
  EnglishScope(const EnglishScope&) = delete;
  EnglishScope& operator=(const EnglishScope&) = delete;
};

TEST_F(OptionFormTest, EveryEnglishCaptionFitsItsBoxAtEachScale) {
  // For the whole test: the fonts for each resolution are made as it is reached.
  const EnglishScope english;
  // The fixture's own form was made before the switch and carries Japanese texts, so a second one
  // is needed. Declared after the scope object, it is destroyed before the language changes back.
  TfrmOption form(wintest::FormOwner());
  EXPECT_EQ(wintest::WindowText(form.Handle()), "Settings");
  EXPECT_EQ(form.Label1.Caption(), "Wallpaper folder");
  ExpectEveryCaptionFits(form);
  // A check box whose caption is too wide for it grows out of its design.
  ShowModalScripted(form, {Post(form.btnCancel.Handle(), BM_CLICK)});
  // A second round over the resolutions, now that the showing has made the strip and the pages
  // have their final size. It starts by going down from 192, where the caption check ended, to 96.
  for (int dpi : kResolutions) {
    wintest::MoveToDpi(form, dpi, POINT{20, 20});
    const auto faults = testsupport::LayoutFaults(DialogParts(form), DialogHolders(form, dpi), dpi);
    EXPECT_TRUE(faults.empty()) << dpi << " dpi: " << testsupport::Listed(faults);
  }
}

// Every box gets a known state first, and chkWatchWindows is left alone by the script to show that
// the clicks do not reach a neighbour.
TEST_F(OptionFormTest, CheckBoxesTickWithAClickOrTheSpaceBarAndTakeWhatTheyAreGiven) {
  form_.chkWatchIE.SetChecked(true);
  form_.chkWatchWindows.SetChecked(false);
  form_.chkWatchFirefox.SetChecked(true);
  form_.chkWatchSpotlight.SetChecked(false);
  form_.chkRunAtSignIn.SetChecked(false);
  EXPECT_TRUE(form_.chkWatchIE.Checked());
  EXPECT_FALSE(form_.chkWatchWindows.Checked());
  const HWND firefox = form_.chkWatchFirefox.Handle();
  // The third page is brought up first because the boxes lie on it. The space bar needs both
  // messages: a button goes down with the key and counts as clicked only when the key comes up.
  ShowModalScripted(form_, {ClickTab(2), Click(form_.chkWatchIE.Handle()), Click(form_.chkWatchSpotlight.Handle()),
                            Click(form_.chkRunAtSignIn.Handle()),
                            Do([firefox] { ::SetFocus(firefox); }), Post(firefox, WM_KEYDOWN, VK_SPACE, 1),
                            Post(firefox, WM_KEYUP, VK_SPACE, 0xC0000001), ClickOk()});
  EXPECT_FALSE(form_.chkWatchIE.Checked());
  EXPECT_FALSE(form_.chkWatchWindows.Checked()) << "untouched";
  EXPECT_FALSE(form_.chkWatchFirefox.Checked()) << "the space bar";
  EXPECT_TRUE(form_.chkWatchSpotlight.Checked());
  EXPECT_TRUE(form_.chkRunAtSignIn.Checked());
}

TEST_F(OptionFormTest, EachWayOfEndingGivesItsModalResult) {
  const HWND edit = form_.edtSaveDir.Handle();
  struct Case {
    const char* way;
    std::vector<Step> steps;
    TModalResult result;
  };
  const Case cases[] = {
      {"the OK button", {ClickOk()}, TModalResult::mrOk},
      {"the Cancel button", {ClickCancel()}, TModalResult::mrCancel},
      {"the close box", {Post(form_.Handle(), WM_SYSCOMMAND, SC_CLOSE)}, TModalResult::mrCancel},
      {"Enter in the folder box", {Do([edit] { ::SetFocus(edit); }), PressKey(edit, VK_RETURN)}, TModalResult::mrOk},
      {"Enter on the form", {PressKey(form_.Handle(), VK_RETURN)}, TModalResult::mrOk},
  };
  // All cases use the same form, so each round also proves that it can be shown again and that the
  // result of the round before does not stick. The OK cases end the dialog only because the
  // fixture filled in a full path.
  for (const Case& c : cases) {
    EXPECT_EQ(ShowModalScripted(form_, c.steps), c.result) << c.way;
    EXPECT_FALSE(form_.Visible()) << c.way << " leaves the form hidden";
  }
}

TEST_F(OptionFormTest, OkRefusesAFolderThatIsNoFullPathSaysWhyAndGoesBackToTheField) {
  struct Case {
    const char* what;
    std::string folder;
    int page;  // shown when OK is pressed
  };
  const Case cases[] = {
      {"the field cleared", "", 0},
      {"a relative folder, from the colour page", "archive", 1},
  };
  const HWND edit = form_.edtSaveDir.Handle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form_.edtSaveDir.SetText(c.folder);
    HWND box = nullptr;
    std::string message;
    HWND owner = nullptr;
    bool stillOpen = false;
    bool folderPageShown = false;
    HWND focus = nullptr;
    // Starts at 1 so that a request which writes nothing cannot pass for the expected 0.
    DWORD selectionStart = 1;
    DWORD selectionEnd = 0;
    // The first OK opens the message box and the script closes it; the second OK, after a full
    // path was entered, ends the dialog. Without those last two steps the form would still be open
    // when the script runs out.
    const TModalResult result = ShowModalScripted(
        form_, {ClickTab(c.page), ClickOk(), WaitForDialog(box), Do([&] {
                  char text[256] = {};
                  ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                  // Text and owner are read while the box is open, since its window is gone once
                  // the button is pressed.
                  message = text;
                  owner = ::GetWindow(box, GW_OWNER);
                }),
                PressDialogButton(box, IDOK), Do([&] {
                  stillOpen = form_.Visible() && form_.Modal();
                  folderPageShown = form_.TabSheet1.Visible();
                  // GetFocus reports the focus of the calling thread only. It is of use here
                  // because the steps run on the thread that owns the dialog.
                  focus = ::GetFocus();
                  ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                                 reinterpret_cast<LPARAM>(&selectionEnd));
                }),
                Do([&] { form_.edtSaveDir.SetText(kFullPath); }), ClickOk()});
    EXPECT_EQ(message, "壁紙保存フォルダには「C:\\フォルダ」のような完全なパスを指定してください。");
    EXPECT_EQ(owner, form_.Handle()) << "the box belongs to the dialog";
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(folderPageShown);
    EXPECT_EQ(focus, edit);
    EXPECT_EQ(selectionStart, 0u);
    // With a start of 0 this means everything is selected: up to 7 for "archive", and 0 for the
    // cleared field, where there is nothing to select.
    EXPECT_EQ(selectionEnd, c.folder.size()) << "the whole text selected";
    EXPECT_EQ(result, TModalResult::mrOk) << "a full path is then taken";
    EXPECT_EQ(form_.edtSaveDir.Text(), kFullPath);
  }
}

TEST_F(OptionFormTest, EscapeDoesNothing) {
  const HWND edit = form_.edtSaveDir.Handle();
  bool stillOpen = false;
  // No step closes the dialog, so the script runs out with the form still open, and that is what
  // kStillOpen reports. Escape is sent once to the edit box and once to the form, since the
  // focused control could handle the key differently.
  const TModalResult result = ShowModalScripted(form_, {Do([edit] { ::SetFocus(edit); }), PressKey(edit, VK_ESCAPE),
                                                        PressKey(form_.Handle(), VK_ESCAPE),
                                                        Do([&] { stillOpen = form_.Visible() && form_.Modal(); })});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, wintest::kStillOpen);
}

TEST_F(OptionFormTest, FirstPageFirstThenTheLastShownPageCarriesOver) {
  EXPECT_EQ(form_.pageOption.ActivePageIndex(), 0);
  bool switched = false;
  ShowModalScripted(form_, {Do([&] {
                              EXPECT_TRUE(form_.TabSheet1.Visible());
                              EXPECT_FALSE(form_.TabSheet2.Visible());
                            }),
                            ClickTab(1), Do([&] {
                              // Both pages are checked, because a second page shown over a first
                              // one that was never hidden would look right to a check of one
                              // alone.
                              switched = form_.TabSheet2.Visible() && !form_.TabSheet1.Visible();
                            }),
                            ClickCancel()});
  EXPECT_TRUE(switched) << "a click on the second tab shows its page";

  bool secondPageOnReopening = false;
  // The second showing opens without choosing a page, so the one it shows can only come from the
  // showing before. It then goes back to the first page, and the index is still that one after
  // closing.
  ShowModalScripted(form_, {Do([&] {
                              secondPageOnReopening = form_.TabSheet2.Visible() && !form_.TabSheet1.Visible();
                            }),
                            ClickTab(0), ClickOk()});
  EXPECT_TRUE(secondPageOnReopening);
  EXPECT_EQ(form_.pageOption.ActivePageIndex(), 0);
}

TEST_F(OptionFormTest, PreviewShowsTheGradientFromTopColourToBottomColour) {
  // Steps of whole numbers over the 101 rows: row r is (r, 2r, 200 - 2r).
  form_.pnlGrStart.SetColor(RGB(0, 0, 200));
  // The channels change by 100, 200 and -200 over the 100 steps between the first row and the
  // last, so no row needs rounding and an exact comparison is possible. Row 50, for instance, is
  // (50, 100, 100).
  form_.pnlGrEnd.SetColor(RGB(100, 200, 0));
  std::vector<std::string> wrong;
  ShowModalScripted(form_, {ClickTab(1), Do([&] {
                              ::UpdateWindow(form_.Handle());
                              for (int row = 0; row <= 100; ++row) {
                                const COLORREF expected = RGB(row, 2 * row, 200 - 2 * row);
                                // Left edge, middle and right edge, so that a gradient not
                                // reaching across the full width is found.
                                for (int column : {0, 50, 100}) {
                                  if (PreviewPixel(column, row) != expected) {
                                    // Collected instead of checked one by one: a wrong gradient
                                    // would otherwise report up to 303 failures.
                                    wrong.push_back(std::to_string(column) + "," + std::to_string(row));
                                  }
                                }
                              }
                            }),
                            ClickCancel()});
  // front() is reached only when the check fails, as the message is built only then; with an empty
  // list it is not called.
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels differ, the first at " << wrong.front();
}

// The script opens the chooser three times: confirmed from the start panel, cancelled from the end
// panel, confirmed from the end panel. Each run types a different colour, so the values read
// afterwards tell which run they came from.
TEST_F(OptionFormTest, ColourChooserStartsFromItsOwnLastConfirmedColour) {
  form_.pnlGrEnd.SetColor(RGB(255, 255, 255));
  HWND chooser = nullptr;
  std::string firstPreset;
  std::string afterConfirm;
  std::string afterCancel;
  // Starts as black, which is not the expected white, so a step that never ran cannot pass.
  COLORREF endAfterCancel = 0;
  COLORREF previewTop = 0;
  COLORREF previewBottomAfterCancel = 0;
  ShowModalScripted(
      form_,
      {ClickTab(1),
       // The first run: black, whatever the panel shows.
       Click(form_.pnlGrStart.Handle()), WaitForDialog(chooser),
       Do([&] { firstPreset = ChooserColour(chooser); }), TypeColour(chooser, 10, 20, 30),
       PressDialogButton(chooser, IDOK), Do([&] { previewTop = PreviewPixel(50, 0); }),
       // The next run, from the other panel: the colour confirmed last; cancelled.
       Click(form_.pnlGrEnd.Handle()), WaitForDialog(chooser), Do([&] { afterConfirm = ChooserColour(chooser); }),
       TypeColour(chooser, 200, 100, 50), PressDialogButton(chooser, IDCANCEL), Do([&] {
         endAfterCancel = form_.pnlGrEnd.Color();
         previewBottomAfterCancel = PreviewPixel(50, 100);
       }),
       // A cancelled run leaves the chooser's own colour as it was.
       Click(form_.pnlGrEnd.Handle()), WaitForDialog(chooser), Do([&] { afterCancel = ChooserColour(chooser); }),
       TypeColour(chooser, 40, 50, 60), PressDialogButton(chooser, IDOK), ClickCancel()});

  EXPECT_EQ(firstPreset, "0,0,0");
  EXPECT_EQ(form_.pnlGrStart.Color(), RGB(10, 20, 30));
  EXPECT_EQ(previewTop, RGB(10, 20, 30)) << "the preview follows the new colour";
  // The end panel was white when it opened this run, so the preset can only be the colour
  // confirmed for the other panel.
  EXPECT_EQ(afterConfirm, "10,20,30");
  EXPECT_EQ(endAfterCancel, RGB(255, 255, 255)) << "cancel leaves the panel";
  EXPECT_EQ(previewBottomAfterCancel, RGB(255, 255, 255));
  // Still the first run's colour and not 200,100,50, which was typed in the cancelled run.
  EXPECT_EQ(afterCancel, "10,20,30");
  EXPECT_EQ(form_.pnlGrEnd.Color(), RGB(40, 50, 60));
  EXPECT_EQ(form_.dlgSelectColor.Color(), RGB(40, 50, 60));
}

TEST_F(OptionFormTest, FolderBrowserChoiceReplacesTheTextAndItsCancelLeavesIt) {
  testsupport::TempFolder folder;
  // The last character of the path is left off, because the shell gives the path of such a folder
  // without a closing backslash and the texts are compared exactly.
  const std::string chosen = folder.Path().substr(0, folder.Path().size() - 1);
  form_.edtSaveDir.SetText("D:\\typed by hand");
  HWND browser = nullptr;
  HWND browserOwner = nullptr;
  std::string afterChoice;
  // Between the two runs another text is set, so that after the cancelled one it can be told apart
  // from both the first text and the chosen folder. It is a full path too, which the final OK
  // needs.
  ShowModalScripted(form_, {Click(form_.Button1.Handle()), WaitForDialog(browser),
                            Do([&] { browserOwner = ::GetWindow(browser, GW_OWNER); }), SelectFolder(browser, chosen),
                            PressDialogButton(browser, IDOK), Do([&] { afterChoice = form_.edtSaveDir.Text(); }),
                            Do([&] { form_.edtSaveDir.SetText("D:\\typed again"); }), Click(form_.Button1.Handle()),
                            WaitForDialog(browser), PressDialogButton(browser, IDCANCEL), ClickOk()});
  EXPECT_EQ(browserOwner, Application->Handle()) << "owned by the application window, not the dialog";
  EXPECT_EQ(afterChoice, chosen);
  EXPECT_EQ(form_.edtSaveDir.Text(), "D:\\typed again");
}

}  // namespace
