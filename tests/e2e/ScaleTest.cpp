// The program at the resolutions of monitors at 100 %, 150 % and 200 % (96, 144
// and 192 dots per inch, through Wine's LogPixels, read as the program starts):
// the options dialog and the About box opened from the tray, each window at its
// design scaled by dpi/96, inside its parent and apart from its siblings as
// designed, and every caption of a button or check box whole in its box,
// measured with the design's font at that resolution; in Japanese, and in
// English as option.ini's Language key chooses it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "Harness.h"
#include "LogPixels.h"
#include "TrayAppFixture.h"
#include "Wait.h"

#include "support/Handle.h"
#include "support/HarnessError.h"
#include "support/Layout.h"
#include "support/Timeouts.h"

namespace e2e {

using namespace testsupport;

namespace {

const int kResolutions[] = {96, 144, 192};

// What differs between the languages: the key of option.ini, the menu's
// access keys, the captions the controls are found by, and the forms' font.
struct Language {
  const char* name;
  const char* settings;  // added to option.ini
  char optionsKey;
  char aboutKey;
  const char* gradientStart;
  const char* gradientArrow;
  const char* gradientEnd;
  const char* watchIE;
  const char* watchWindows;
  const char* watchFirefox;
  const char* watchSpotlight;
  const char* runAtSignIn;
  const char* fontFace;
  BYTE charset;
};

const Language kJapanese{"Japanese", "", 'p', 'v', "上", "↓", "下", "Internet Explorer の壁紙",
                         "Windows のデスクトップの背景", "Firefox の壁紙", "Windows スポットライトの画像 (ロック画面)",
                         "Windows の起動時に Tapestra を起動する",
                         "ＭＳ Ｐゴシック", SHIFTJIS_CHARSET};
const Language kEnglish{"English", "[Display]\r\nLanguage=en\r\n", 's', 'a', "Start", "to", "End",
                        "Internet Explorer", "Windows desktop background", "Firefox",
                        "Windows Spotlight pictures (lock screen)", "Start Tapestra when Windows starts", "Tahoma", DEFAULT_CHARSET};

// The forms' font of the language (or what Wine puts in its place) with a
// character height of `height` design pixels at `dpi`, as the program makes it.
FontHandle DesignFontAt(const Language& language, int height, int dpi) {
  return FontHandle(::CreateFontA(-ScaledLength(height, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  language.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, language.fontFace));
}

LayoutPart WindowPart(const char* name, const char* parent, HWND window, const RECT& design) {
  return LayoutPart{name, parent, PlaceInParent(window), design};
}

LayoutParent WindowParent(const char* name, HWND window, const RECT& design) {
  RECT client{};
  ::GetClientRect(window, &client);
  return LayoutParent{name, client, design};
}

// A tab page covers what the tabs leave of the page control; in design pixels,
// that area taken back to 96.
LayoutParent PageParent(const char* name, HWND page, int dpi) {
  RECT client{};
  ::GetClientRect(page, &client);
  return LayoutParent{name, client, RECT{0, 0, ::MulDiv(client.right, 96, dpi), ::MulDiv(client.bottom, 96, dpi)}};
}

// The caption of a push button with room for its edges.
::testing::AssertionResult ButtonCaptionFits(HWND button, HFONT font, int dpi) {
  const std::string caption = TextOf(button);
  const SIZE text = TextExtent(font, caption);
  const RECT box = PlaceInParent(button);
  const int edges = ScaledLength(6, dpi);
  if (text.cx + edges <= box.right - box.left && text.cy + edges <= box.bottom - box.top) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "\"" << caption << "\" is " << text.cx << "x" << text.cy << " in "
                                       << RectText(box);
}

// The caption of a check box beside its box: on one line, or on the lines its
// height gives it where it may wrap.
::testing::AssertionResult CheckBoxCaptionFits(HWND check, HFONT font, int dpi) {
  const std::string caption = TextOf(check);
  const RECT box = PlaceInParent(check);
  const int room = box.right - box.left - ScaledLength(::GetSystemMetrics(SM_CXMENUCHECK) + 4, dpi);
  const MemoryDc dc(::CreateCompatibleDC(nullptr));
  const SelectObjectScope selected(dc.get(), font);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc.get(), &metrics);
  RECT text{0, 0, room, 0};
  ::DrawTextA(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  const bool wraps = (::GetWindowLongA(check, GWL_STYLE) & BS_MULTILINE) != 0;
  const LONG lines = wraps ? box.bottom - box.top : metrics.tmHeight;
  if (text.right <= room && text.bottom <= lines) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << caption << "\" takes " << text.right << "x" << text.bottom
                                       << " beside the box of " << RectText(box);
}

// The documentation's pictures: the Japanese ones at the larger scales (those
// at 96 come from the tests of each dialog), the English ones at every scale.
void SavePictureAtScale(const std::string& name, int dpi, bool english, HWND window) {
  if (english) {
    SaveDocumentationPicture(name + "-en-" + std::to_string(dpi) + "dpi", window);
  } else if (dpi != 96) {
    SaveDocumentationPicture(name + "-" + std::to_string(dpi) + "dpi", window);
  }
}

class E2e_Scale : public TrayAppFixture, public ::testing::WithParamInterface<const Language*> {
 protected:
  const Language& language_ = *GetParam();

  // Checks the options dialog, which is open, on each of its pages.
  void CheckOptionsDialog(HWND form, int dpi) {
    SCOPED_TRACE("the options dialog");
    const RECT client = ClientOnScreen(form);
    EXPECT_EQ(client.right - client.left, ScaledLength(216, dpi));
    EXPECT_EQ(client.bottom - client.top, ScaledLength(244, dpi));
    RECT outer{};
    ::GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, ScaledLength(340, dpi));
    EXPECT_EQ(outer.top, ScaledLength(216, dpi));

    const HWND pages = Child(form, "TPageControl");
    const HWND folder = Child(form, "Edit");
    const HWND browse = Child(form, "Button", "...");
    const HWND top = Child(form, "TPanel", language_.gradientStart);
    const HWND arrow = Child(form, "TPanel", language_.gradientArrow);
    const HWND bottom = Child(form, "TPanel", language_.gradientEnd);
    const HWND preview = Child(form, "TPanel", "");
    const HWND watchIE = Child(form, "Button", language_.watchIE);
    const HWND watchWindows = Child(form, "Button", language_.watchWindows);
    const HWND watchFirefox = Child(form, "Button", language_.watchFirefox);
    const HWND watchSpotlight = Child(form, "Button", language_.watchSpotlight);
    const HWND runAtSignIn = Child(form, "Button", language_.runAtSignIn);
    const HWND ok = Child(form, "Button", "OK");
    const HWND cancel = Child(form, "Button", "Cancel");
    const std::vector<LayoutPart> parts = {
        WindowPart("pageOption", "form", pages, DesignBox(8, 8, 201, 191)),
        WindowPart("edtSaveDir", "TabSheet1", folder, DesignBox(8, 32, 137, 24)),
        WindowPart("Button1", "TabSheet1", browse, DesignBox(152, 32, 33, 25)),
        WindowPart("pnlGrStart", "TabSheet2", top, DesignBox(16, 16, 33, 33)),
        WindowPart("Panel2", "TabSheet2", arrow, DesignBox(16, 48, 33, 41)),
        WindowPart("pnlGrEnd", "TabSheet2", bottom, DesignBox(16, 88, 33, 33)),
        WindowPart("Panel4", "TabSheet2", preview, DesignBox(72, 16, 105, 105)),
        WindowPart("chkWatchIE", "TabSheet3", watchIE, DesignBox(8, 16, 177, 17)),
        WindowPart("chkWatchWindows", "TabSheet3", watchWindows, DesignBox(8, 36, 177, 30)),
        WindowPart("chkWatchFirefox", "TabSheet3", watchFirefox, DesignBox(8, 69, 177, 17)),
        WindowPart("chkWatchSpotlight", "TabSheet3", watchSpotlight, DesignBox(8, 89, 177, 30)),
        WindowPart("chkRunAtSignIn", "TabSheet3", runAtSignIn, DesignBox(8, 126, 177, 30)),
        WindowPart("btnOK", "form", ok, DesignBox(112, 214, 97, 25)),
        WindowPart("btnCancel", "form", cancel, DesignBox(7, 214, 97, 25)),
    };
    const std::vector<LayoutParent> parents = {
        WindowParent("form", form, DesignBox(0, 0, 216, 244)),
        PageParent("TabSheet1", ::GetParent(folder), dpi),
        PageParent("TabSheet2", ::GetParent(top), dpi),
        PageParent("TabSheet3", ::GetParent(watchIE), dpi),
    };
    const auto faults = LayoutFaults(parts, parents, dpi);
    EXPECT_TRUE(faults.empty()) << Listed(faults);

    const FontHandle font = DesignFontAt(language_, 12, dpi);
    for (HWND button : {browse, ok, cancel}) EXPECT_TRUE(ButtonCaptionFits(button, font.get(), dpi));
    for (HWND check : {watchIE, watchWindows, watchFirefox, watchSpotlight, runAtSignIn}) {
      EXPECT_TRUE(CheckBoxCaptionFits(check, font.get(), dpi));
    }
    // The folder's line, in its font of 16 design pixels, inside the edit box's edge.
    const FontHandle folderFont = DesignFontAt(language_, 16, dpi);
    RECT inside{};
    ::GetClientRect(folder, &inside);
    EXPECT_LE(TextExtent(folderFont.get(), "C:\\").cy, inside.bottom);

    // Two pages as a user sees them, for the documentation; switching pages is
    // the options dialog's own tests' business.
    if (!DocumentationPicturesWanted()) return;
    SelectTab(Child(form, "SysTabControl32"), 1);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(top) != FALSE; }, kShowTimeout));
    SavePictureAtScale("options", dpi, &language_ == &kEnglish, form);
    SelectTab(Child(form, "SysTabControl32"), 2);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(watchIE) != FALSE; }, kShowTimeout));
    SavePictureAtScale("options-watch", dpi, &language_ == &kEnglish, form);
    SelectTab(Child(form, "SysTabControl32"), 0);
  }

  void CheckAboutBox(HWND form, int dpi) {
    SCOPED_TRACE("the About box");
    const RECT client = ClientOnScreen(form);
    EXPECT_EQ(client.right - client.left, ScaledLength(220, dpi));
    EXPECT_EQ(client.bottom - client.top, ScaledLength(136, dpi));
    const HWND close = Child(form, "Button", "Close");
    const std::vector<LayoutPart> parts = {
        WindowPart("Panel1", "form", Child(form, "TPanel"), DesignBox(8, 8, 204, 45)),
        WindowPart("Button1", "form", close, DesignBox(48, 104, 121, 25)),
    };
    const auto faults = LayoutFaults(parts, {WindowParent("form", form, DesignBox(0, 0, 220, 136))}, dpi);
    EXPECT_TRUE(faults.empty()) << Listed(faults);
    const FontHandle font = DesignFontAt(language_, 12, dpi);
    EXPECT_TRUE(ButtonCaptionFits(close, font.get(), dpi));
    // At its designed place scaled the box reaches past the bottom of the test's
    // small screen (1280 by 1024) at these scales: moved into view, clear of
    // Wine's tray window at the top left, as a user would drag it, for the
    // documentation's picture.
    if (dpi != 96) {
      ::SetWindowPos(form, nullptr, 200, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      EXPECT_TRUE(WaitUntil([&] { return ClientOnScreen(form).top < client.top; }, kShowTimeout));
      Answers(form, kShowTimeout);
      ::Sleep(kNothingHappens);
    }
    SavePictureAtScale("about", dpi, &language_ == &kEnglish, form);
  }
};

TEST_P(E2e_Scale, TheDialogsAreLaidOutForTheResolutionAndEveryCaptionFits) {
  tapestra_.WriteIni("[General]\r\nSaveDir=" + archive_ + "\r\n" + language_.settings);
  for (int dpi : kResolutions) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const LogPixelsSetting logPixels(static_cast<DWORD>(dpi));
    ASSERT_NO_FATAL_FAILURE(Start());
    const HWND options = OpenFromTray(*app_, language_.optionsKey, "TfrmOption");
    ASSERT_NE(options, nullptr) << "the options dialog did not open";
    CheckOptionsDialog(options, dpi);
    PressButton(Child(options, "Button", "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(options); }, kShowTimeout));

    const HWND about = OpenFromTray(*app_, language_.aboutKey, "TfrmVersion");
    ASSERT_NE(about, nullptr) << "the About box did not open";
    CheckAboutBox(about, dpi);
    PressButton(Child(about, "Button", "Close"));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(about); }, kShowTimeout));

    CloseMainForm(*app_);
    ASSERT_TRUE(app_->WaitForExit(kExitTimeout).has_value()) << "Tapestra still runs";
    app_.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, E2e_Scale, ::testing::Values(&kJapanese, &kEnglish),
                         [](const ::testing::TestParamInfo<const Language*>& info) { return info.param->name; });

}  // namespace
}  // namespace e2e
