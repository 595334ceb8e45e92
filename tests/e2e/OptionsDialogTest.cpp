// The options dialog as a user meets it: opened from the tray menu of the real
// program, read from its controls and from the screen, changed with the
// keyboard, the colour chooser and the folder browser, and confirmed or not.
// What it changes is then seen where it matters: in the next capture (its
// folder and its notice's colours) and in option.ini after exit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BitmapFile.h"
#include "DialogDriver.h"
#include "Harness.h"
#include "IniFile.h"
#include "CaptureChecks.h"
#include "MessageBoxes.h"
#include "TrayAppFixture.h"
#include "Wait.h"
#include "Wallpaper.h"

#include "support/Files.h"
#include "support/HarnessError.h"
#include "support/RunKey.h"
#include "support/Timeouts.h"
#include "support/UserFolders.h"

namespace e2e {

using namespace testsupport;

namespace {

struct Colour {
  int red;
  int green;
  int blue;

  std::uint32_t Screen() const { return static_cast<std::uint32_t>(red << 16 | green << 8 | blue); }
  // The settings file holds 0x00BBGGRR as a signed decimal.
  std::string Ini() const { return std::to_string(red | green << 8 | blue << 16); }
};

// The settings each test starts with: a top colour and a bottom colour whose
// gradient over the preview's 101 rows moves in whole steps, row r being
// (r, 2r, 200 - 2r).
constexpr Colour kStartTop{0, 0, 200};
constexpr Colour kStartBottom{100, 200, 0};
constexpr int kPreviewRows = 101;

std::string Hex(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

std::string WithoutBackslash(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

// What the dialog says when OK finds no full path in the folder field.
constexpr char kNotAFullPath[] = "壁紙保存フォルダには「C:\\フォルダ」のような完全なパスを指定してください。";

// The window that has the keyboard focus in the thread of `window`.
HWND FocusIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// The controls of the options dialog, found by their class and text.
struct OptionsDialog {
  HWND form = nullptr;
  HWND pages = nullptr;
  HWND folder = nullptr;
  HWND browse = nullptr;
  HWND ok = nullptr;
  HWND cancel = nullptr;
  HWND top = nullptr;
  HWND bottom = nullptr;
  HWND preview = nullptr;
  // The watch page: a box per source, and starting at sign-in.
  HWND watchIE = nullptr;
  HWND watchWindows = nullptr;
  HWND watchFirefox = nullptr;
  HWND watchSpotlight = nullptr;
  HWND runAtSignIn = nullptr;
};

bool Checked(HWND box) { return ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The watch page's boxes as "1" and "0", in their order: IE, Windows, Firefox,
// the lock screen, sign-in.
std::string Ticks(const OptionsDialog& dialog) {
  std::string ticks;
  for (HWND box : {dialog.watchIE, dialog.watchWindows, dialog.watchFirefox, dialog.watchSpotlight,
                   dialog.runAtSignIn}) {
    ticks += Checked(box) ? '1' : '0';
  }
  return ticks;
}

// The colour the screen shows a little inside the client area's corner,
// clear of the panel's centred caption.
std::uint32_t PanelColour(HWND panel) {
  const RECT client = ClientOnScreen(panel);
  return ScreenArea(RECT{client.left + 2, client.top + 2, client.left + 3, client.top + 3}).At(0, 0);
}

// Every row of the preview (down its middle column) has the colour of that row.
::testing::AssertionResult PreviewShowsWholeStepGradient(HWND preview) {
  const RECT client = ClientOnScreen(preview);
  if (client.bottom - client.top != kPreviewRows) {
    return ::testing::AssertionFailure() << "the preview is " << client.bottom - client.top << " rows high";
  }
  const Picture shown = ScreenArea(client);
  for (int row = 0; row < kPreviewRows; ++row) {
    const Colour expected{row, 2 * row, 200 - 2 * row};
    const std::uint32_t at = shown.At(shown.width / 2, row);
    if (at != expected.Screen()) {
      return ::testing::AssertionFailure() << "row " << row << " shows " << Hex(at) << ", not "
                                           << Hex(expected.Screen());
    }
  }
  return ::testing::AssertionSuccess();
}

// The preview's top and bottom rows, all across.
::testing::AssertionResult PreviewRuns(HWND preview, const Colour& top, const Colour& bottom) {
  const Picture shown = ScreenArea(ClientOnScreen(preview));
  for (int x = 0; x < shown.width; ++x) {
    if (shown.At(x, 0) != top.Screen() || shown.At(x, shown.height - 1) != bottom.Screen()) {
      return ::testing::AssertionFailure() << "column " << x << " runs from " << Hex(shown.At(x, 0)) << " to "
                                           << Hex(shown.At(x, shown.height - 1)) << ", not from "
                                           << Hex(top.Screen()) << " to " << Hex(bottom.Screen());
    }
  }
  return ::testing::AssertionSuccess();
}

// The colours the screen shows where the window is.
std::set<std::uint32_t> ColoursOf(HWND window) {
  RECT box{};
  ::GetWindowRect(window, &box);
  const Picture shown = ScreenArea(box);
  return std::set<std::uint32_t>(shown.pixels.begin(), shown.pixels.end());
}

class E2e_OptionsDialog : public TrayAppFixture {
 protected:
  void SetUp() override {
    TrayAppFixture::SetUp();
    other_ = tapestra_.Folder() + "other\\";
    CreateFolder(other_);
    tapestra_.WriteIni("[General]\r\nGrStart=" + kStartTop.Ini() + "\r\nGrEnd=" + kStartBottom.Ini() +
                       "\r\nSaveDir=" + archive_ + "\r\n");
  }

  // Opens the dialog from the tray menu and finds its controls.
  OptionsDialog Open() {
    OptionsDialog dialog;
    dialog.form = OpenFromTray(*app_, 'p', "TfrmOption");
    if (!dialog.form) throw HarnessError("the options dialog did not open");
    dialog.pages = Child(dialog.form, "SysTabControl32");
    dialog.folder = Child(dialog.form, "Edit");
    dialog.browse = Child(dialog.form, "Button", "...");
    dialog.ok = Child(dialog.form, "Button", "OK");
    dialog.cancel = Child(dialog.form, "Button", "Cancel");
    dialog.top = Child(dialog.form, "TPanel", "上");
    dialog.bottom = Child(dialog.form, "TPanel", "下");
    dialog.preview = Child(dialog.form, "TPanel", "");
    dialog.watchIE = Child(dialog.form, "Button", "Internet Explorer の壁紙");
    dialog.watchWindows = Child(dialog.form, "Button", "Windows のデスクトップの背景");
    dialog.watchFirefox = Child(dialog.form, "Button", "Firefox の壁紙");
    dialog.watchSpotlight = Child(dialog.form, "Button", "Windows スポットライトの画像 (ロック画面)");
    dialog.runAtSignIn = Child(dialog.form, "Button", "Windows の起動時に Tapestra を起動する");
    return dialog;
  }

  static void ShowWatchPage(const OptionsDialog& dialog) {
    SelectTab(dialog.pages, 2);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(dialog.watchIE) != FALSE; }, kShowTimeout));
  }

  // Clicks a check box and waits for its tick to turn.
  static void Toggle(HWND box) {
    const bool before = Checked(box);
    Click(box);
    if (!WaitUntil([&] { return Checked(box) != before; }, kShowTimeout)) {
      throw HarnessError("a click did not turn the check box " + TextOf(box));
    }
  }

  static void ShowColourPage(const OptionsDialog& dialog) {
    SelectTab(dialog.pages, 1);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(dialog.top) != FALSE; }, kShowTimeout));
  }

  // Picks a colour for a panel with the colour chooser; returns what the
  // chooser showed when it opened.
  std::string PickColour(HWND panel, const Colour& colour, bool confirm) {
    Click(panel);
    HWND chooser = WaitForSystemDialog(app_->Id(), kShowTimeout);
    if (!chooser) throw HarnessError("the colour chooser did not open");
    const std::string preset = ChooserColour(chooser);
    ChooseColour(chooser, colour.red, colour.green, colour.blue, confirm);
    if (!WaitUntil([&] { return !::IsWindowVisible(chooser); }, kShowTimeout)) {
      throw HarnessError("the colour chooser stays open");
    }
    return preset;
  }

  static void ExpectClosed(const OptionsDialog& dialog) {
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(dialog.form); }, kShowTimeout)) << "the dialog stays open";
  }

  void ExitAndExpectSettings(const std::string& saveDir, const Colour& top, const Colour& bottom) {
    EXPECT_TRUE(VisibleMessageBoxes(app_->Id()).empty());
    CloseMainForm(*app_);
    ASSERT_TRUE(app_->WaitForExit(kExitTimeout).has_value()) << "Tapestra still runs";
    EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "SaveDir"), saveDir);
    EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "GrStart"), top.Ini());
    EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "GrEnd"), bottom.Ini());
  }

  // Sets a new wallpaper and waits for its copy in `folder`.
  ::testing::AssertionResult CapturedInto(const std::string& folder, unsigned seed) {
    const auto bytes = EncodeBitmapFile(TestPattern(48, 32, seed));
    SetWallpaper(bytes, Now());
    const std::string copy = folder + TodayArchiveName(1);
    if (WaitUntil([&] { return ReadFileBytes(copy) == bytes; }, kCaptureTimeout)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no copy of the wallpaper in " << folder;
  }

  HWND VisibleNotice() { return WaitForVisibleWindow(app_->Id(), kMainFormClass, kShowTimeout); }

  std::string other_;
};

TEST_F(E2e_OptionsDialog, OpensAtItsPlaceWithTheCurrentSettingsAndTheirGradient) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  RECT box{};
  ::GetWindowRect(dialog.form, &box);
  EXPECT_EQ(box.left, 340);
  EXPECT_EQ(box.top, 216);
  const RECT client = ClientOnScreen(dialog.form);
  EXPECT_EQ(client.right - client.left, 216);
  EXPECT_EQ(client.bottom - client.top, 244);
  EXPECT_EQ(TextOf(dialog.form), "オプション");
  EXPECT_TRUE(::GetWindowLongA(dialog.form, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

  // The folder page first, with the folder as held.
  EXPECT_TRUE(::IsWindowVisible(dialog.folder));
  EXPECT_FALSE(::IsWindowVisible(dialog.top));
  EXPECT_EQ(TextOf(dialog.folder), archive_);

  ASSERT_NO_FATAL_FAILURE(ShowColourPage(dialog));
  EXPECT_TRUE(WaitUntil([&] { return PanelColour(dialog.top) == kStartTop.Screen(); }, kShowTimeout))
      << Hex(PanelColour(dialog.top));
  EXPECT_EQ(PanelColour(dialog.bottom), kStartBottom.Screen()) << Hex(PanelColour(dialog.bottom));
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(PreviewShowsWholeStepGradient(dialog.preview)); }, 2000));
  EXPECT_TRUE(PreviewShowsWholeStepGradient(dialog.preview));
  SaveDocumentationPicture("options", dialog.form);

  PressButton(dialog.cancel);
  ExpectClosed(dialog);
  ExitAndExpectSettings(archive_, kStartTop, kStartBottom);
}

TEST_F(E2e_OptionsDialog, OkHandsTheNewValuesToTheNextCaptureAndToOptionIni) {
  const Colour newTop{10, 20, 30};
  const Colour newBottom{250, 240, 230};
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  SetTextOf(dialog.folder, other_);
  ASSERT_NO_FATAL_FAILURE(ShowColourPage(dialog));
  PickColour(dialog.top, newTop, true);
  PickColour(dialog.bottom, newBottom, true);
  // The preview follows each confirmed colour at once.
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(PreviewRuns(dialog.preview, newTop, newBottom)); }, 2000));
  EXPECT_TRUE(PreviewRuns(dialog.preview, newTop, newBottom));
  PressButton(dialog.ok);
  ExpectClosed(dialog);

  EXPECT_TRUE(CapturedInto(other_, 1));
  EXPECT_TRUE(ListFiles(archive_).empty()) << "the copy went to the old folder";
  HWND notice = VisibleNotice();
  ASSERT_NE(notice, nullptr) << "no notice after the capture";
  std::set<std::uint32_t> shown;
  EXPECT_TRUE(WaitUntil(
      [&] {
        shown = ColoursOf(notice);
        return shown.count(newTop.Screen()) && shown.count(newBottom.Screen());
      },
      2000))
      << "the notice's gradient does not run between the new colours";
  EXPECT_EQ(shown.count(kStartTop.Screen()), 0u) << "the notice still shows the old top colour";

  ExitAndExpectSettings(other_, newTop, newBottom);
}

TEST_F(E2e_OptionsDialog, CancelAndTheCloseBoxChangeNothingAndTheNextOpeningShowsTheSettings) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Way {
    const char* name;
    void (*end)(const OptionsDialog&);
  };
  const Way ways[] = {
      {"Cancel", [](const OptionsDialog& dialog) { PressButton(dialog.cancel); }},
      {"the close box", [](const OptionsDialog& dialog) { ::PostMessageA(dialog.form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const OptionsDialog dialog = Open();
    SetTextOf(dialog.folder, other_);
    if (!::IsWindowVisible(dialog.top)) {
      ASSERT_NO_FATAL_FAILURE(ShowColourPage(dialog));
    }
    PickColour(dialog.top, Colour{90, 90, 90}, true);
    ASSERT_TRUE(WaitUntil([&] { return PanelColour(dialog.top) == Colour{90, 90, 90}.Screen(); }, kShowTimeout));
    way.end(dialog);
    ExpectClosed(dialog);

    const OptionsDialog again = Open();
    EXPECT_EQ(TextOf(again.folder), archive_);
    EXPECT_TRUE(::IsWindowVisible(again.top)) << "the colour page, shown last, is shown again";
    EXPECT_TRUE(WaitUntil([&] { return PanelColour(again.top) == kStartTop.Screen(); }, kShowTimeout))
        << Hex(PanelColour(again.top));
    PressButton(again.cancel);
    ExpectClosed(again);
  }
  ExitAndExpectSettings(archive_, kStartTop, kStartBottom);
}

TEST_F(E2e_OptionsDialog, EnterInTheFolderBoxIsOkEscapeIsNothingAndTheTextIsTakenAsItIs) {
  const std::string typed = "Z:\\no such folder";
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  Click(dialog.folder);
  SetTextOf(dialog.folder, typed);
  PressKey(dialog.folder, VK_ESCAPE);
  ::Sleep(kNothingHappens);
  EXPECT_TRUE(::IsWindowVisible(dialog.form)) << "Escape closed the dialog";
  PressKey(dialog.folder, VK_RETURN);
  ExpectClosed(dialog);
  // Taken over as typed: no check, no folder made, no backslash added.
  ExitAndExpectSettings(typed, kStartTop, kStartBottom);
  EXPECT_FALSE(FolderExists(typed));
}

TEST_F(E2e_OptionsDialog, OkRefusesAClearedOrRelativeFolderSaysWhyAndGoesBackToTheField) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  struct Case {
    const char* what;
    std::string folder;
    bool enter;  // Enter in the field, or the OK button
  };
  // "other" names a folder through the working folder, the program's own.
  const Case cases[] = {
      {"the field cleared, OK", "", false},
      {"a relative folder, Enter", "other", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetTextOf(dialog.folder, c.folder);
    if (c.enter) {
      PressKey(dialog.folder, VK_RETURN);
    } else {
      PressButton(dialog.ok);
    }
    HWND box = WaitForMessageBox(app_->Id(), kApplicationTitle, kShowTimeout);
    ASSERT_NE(box, nullptr) << "no box; the dialog is " << (::IsWindowVisible(dialog.form) ? "open" : "closed");
    EXPECT_EQ(MessageBoxText(box), kNotAFullPath);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), dialog.form) << "the box belongs to the dialog";
    PressOk(box);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(box); }, kShowTimeout));
    EXPECT_TRUE(WaitUntil([&] { return FocusIn(dialog.form) == dialog.folder; }, kShowTimeout))
        << "the field has no focus";
    EXPECT_TRUE(::IsWindowVisible(dialog.form)) << "the dialog closed";
  }
  SetTextOf(dialog.folder, other_);
  PressButton(dialog.ok);
  ExpectClosed(dialog);
  EXPECT_TRUE(CapturedInto(other_, 3));
  ExitAndExpectSettings(other_, kStartTop, kStartBottom);
}

TEST_F(E2e_OptionsDialog, TheFolderBrowsersChoiceReplacesTheTextAndItsCancelLeavesIt) {
  // The top of the browser's tree, which the keyboard reaches in any browser.
  const std::string chosen = WithoutBackslash(DesktopFolder());
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  PressButton(dialog.browse);
  HWND browser = WaitForSystemDialog(app_->Id(), kShowTimeout);
  ASSERT_NE(browser, nullptr) << "no folder browser";
  EXPECT_EQ(::GetWindow(browser, GW_OWNER), app_->Windows(kApplicationClass, kApplicationTitle).front())
      << "owned by the application window";
  ChooseTopFolder(browser);
  ASSERT_FALSE(::IsWindowVisible(browser));
  EXPECT_TRUE(WaitUntil([&] { return TextOf(dialog.folder) == chosen; }, kShowTimeout)) << TextOf(dialog.folder);

  PressButton(dialog.browse);
  browser = WaitForSystemDialog(app_->Id(), kShowTimeout);
  ASSERT_NE(browser, nullptr) << "no folder browser the second time";
  PressDialogButton(browser, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(browser); }, kShowTimeout));
  ::Sleep(kNothingHappens);
  EXPECT_EQ(TextOf(dialog.folder), chosen);

  PressButton(dialog.ok);
  ExpectClosed(dialog);
  ExitAndExpectSettings(chosen, kStartTop, kStartBottom);
}

TEST_F(E2e_OptionsDialog, CapturesGoOnWhileItIsOpenWithTheSettingsInForce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  SetTextOf(dialog.folder, other_);
  ASSERT_NO_FATAL_FAILURE(ShowColourPage(dialog));
  PickColour(dialog.top, Colour{10, 20, 30}, true);

  EXPECT_TRUE(CapturedInto(archive_, 2)) << "the unconfirmed folder was used";
  EXPECT_TRUE(ListFiles(other_).empty());
  HWND notice = VisibleNotice();
  ASSERT_NE(notice, nullptr) << "no notice while the dialog is open";
  EXPECT_TRUE(WaitUntil([&] { return ColoursOf(notice).count(kStartTop.Screen()) != 0; }, 2000))
      << "the notice does not show the colour in force";
  EXPECT_TRUE(::IsWindowVisible(dialog.form));

  PressButton(dialog.cancel);
  ExpectClosed(dialog);
  ExitAndExpectSettings(archive_, kStartTop, kStartBottom);
}

TEST_F(E2e_OptionsDialog, TheColourChooserStartsBlackThenFromTheColourConfirmedLastInIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  ASSERT_NO_FATAL_FAILURE(ShowColourPage(dialog));
  EXPECT_EQ(PickColour(dialog.top, Colour{10, 20, 30}, true), "0,0,0") << "black the first time, not the panel's";
  EXPECT_EQ(PickColour(dialog.bottom, Colour{200, 100, 50}, false), "10,20,30");
  ::Sleep(kNothingHappens);
  EXPECT_EQ(PanelColour(dialog.bottom), kStartBottom.Screen()) << "a cancelled choice changed the panel";
  EXPECT_TRUE(PreviewRuns(dialog.preview, Colour{10, 20, 30}, kStartBottom));
  PressButton(dialog.cancel);
  ExpectClosed(dialog);

  // The chooser keeps its colour for the run, across openings and a cancelled dialog.
  const OptionsDialog again = Open();
  EXPECT_EQ(PickColour(again.bottom, Colour{1, 2, 3}, false), "10,20,30");
  PressButton(again.cancel);
  ExpectClosed(again);
  ExitAndExpectSettings(archive_, kStartTop, kStartBottom);
}

// The six General keys as the program writes them, for a run without a
// capture: the watcher's state stays as stored.
std::string GeneralSection(const std::string& saveDir) {
  return "[General]\r\nGrStart=" + kStartTop.Ini() + "\r\nGrEnd=" + kStartBottom.Ini() +
         "\r\nFileExists=0\r\nFileAgeL=0\r\nFileAgeH=0\r\nSaveDir=" + saveDir + "\r\n";
}

// The dialog hides before its OK is acted on: the Run value changes a moment later.
::testing::AssertionResult RunValueBecomes(const std::optional<RegistryText>& expected) {
  std::optional<RegistryText> value;
  if (WaitUntil([&] { return (value = ReadRunValue("Tapestra")) == expected; }, kShowTimeout)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the Run value is " << (value ? value->text : "missing") << ", not "
                                       << (expected ? expected->text : "missing");
}

const std::vector<std::string> kGeneralKeys = {"GrStart", "GrEnd", "FileExists", "FileAgeL", "FileAgeH", "SaveDir"};

TEST_F(E2e_OptionsDialog, TheWatchPageShowsTheSourcesAndHandsThemToOptionIniOnOkOnly) {
  tapestra_.WriteIni(GeneralSection(archive_) + "[Sources]\r\nWindows=0\r\n[Other]\r\nName=value\r\n");
  const RunValueScope runValue("Tapestra");
  RemoveRunValue("Tapestra");
  ASSERT_NO_FATAL_FAILURE(Start());

  const OptionsDialog dialog = Open();
  EXPECT_FALSE(::IsWindowVisible(dialog.watchIE)) << "the folder page comes first";
  ASSERT_NO_FATAL_FAILURE(ShowWatchPage(dialog));
  EXPECT_FALSE(::IsWindowVisible(dialog.folder));
  // Missing keys are watched, but for the lock screen's pictures; starting at
  // sign-in is off until the user turns it on.
  EXPECT_EQ(Ticks(dialog), "10100");
  SaveDocumentationPicture("options-watch", dialog.form);
  Toggle(dialog.watchIE);
  Toggle(dialog.watchWindows);
  Toggle(dialog.watchFirefox);
  Toggle(dialog.watchSpotlight);
  EXPECT_EQ(Ticks(dialog), "01010");
  PressButton(dialog.cancel);
  ExpectClosed(dialog);

  // Cancelled: the next opening shows the settings again, on the page shown last.
  const OptionsDialog again = Open();
  EXPECT_TRUE(::IsWindowVisible(again.watchIE)) << "the watch page, shown last, is shown again";
  EXPECT_EQ(Ticks(again), "10100");
  Toggle(again.watchIE);
  Toggle(again.watchWindows);
  Toggle(again.watchSpotlight);
  PressButton(again.ok);
  ExpectClosed(again);

  // The program acts on OK before it can open the dialog again.
  const OptionsDialog third = Open();
  EXPECT_EQ(ReadRunValue("Tapestra"), std::nullopt) << "starting at sign-in stays off";
  EXPECT_EQ(Ticks(third), "01110") << "the confirmed values";
  PressButton(third.cancel);
  ExpectClosed(third);

  ExitAndExpectSettings(archive_, kStartTop, kStartBottom);
  EXPECT_EQ(IniSections(tapestra_.IniPath()), (std::vector<std::string>{"General", "Sources", "Other"}));
  EXPECT_EQ(IniKeys(tapestra_.IniPath(), "General"), kGeneralKeys) << "the General keys keep their order";
  for (const auto& [key, value] : {std::pair<const char*, const char*>{"FileExists", "0"}, {"FileAgeL", "0"},
                                   {"FileAgeH", "0"}}) {
    EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", key), value) << key;
  }
  EXPECT_EQ(IniKeys(tapestra_.IniPath(), "Sources"),
            (std::vector<std::string>{"Windows", "InternetExplorer", "Firefox", "Spotlight"}));
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Sources", "InternetExplorer"), "0");
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Sources", "Windows"), "1");
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Sources", "Firefox"), "1");
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Sources", "Spotlight"), "1");
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Other", "Name"), "value");
}

TEST_F(E2e_OptionsDialog, TheSignInBoxShowsTheRunValueAndAddsOrRemovesItOnOk) {
  const RunValueScope runValue("Tapestra");
  const RegistryText ours{REG_SZ, "\"" + tapestra_.Folder() + "Tapestra.exe\""};
  RemoveRunValue("Tapestra");
  ASSERT_NO_FATAL_FAILURE(Start());

  const OptionsDialog dialog = Open();
  ASSERT_NO_FATAL_FAILURE(ShowWatchPage(dialog));
  EXPECT_FALSE(Checked(dialog.runAtSignIn));
  Toggle(dialog.runAtSignIn);
  ASSERT_TRUE(Answers(dialog.form, kShowTimeout)) << "the click is not handled";
  EXPECT_EQ(ReadRunValue("Tapestra"), std::nullopt) << "written before OK";
  PressButton(dialog.ok);
  ExpectClosed(dialog);
  EXPECT_TRUE(RunValueBecomes(ours));

  // Each opening shows the registry as it is then: removed meanwhile, the box is clear.
  RemoveRunValue("Tapestra");
  OptionsDialog again = Open();
  EXPECT_FALSE(Checked(again.runAtSignIn));
  PressButton(again.cancel);
  ExpectClosed(again);

  // A value naming another copy counts as on; OK makes it name this one.
  WriteRunValue("Tapestra", "\"C:\\Old\\Tapestra.exe\"");
  again = Open();
  EXPECT_TRUE(Checked(again.runAtSignIn));
  PressButton(again.ok);
  ExpectClosed(again);
  EXPECT_TRUE(RunValueBecomes(ours));

  // Cleared and cancelled: the value stays; cleared and confirmed: it goes.
  again = Open();
  Toggle(again.runAtSignIn);
  PressButton(again.cancel);
  ExpectClosed(again);
  // The program acts on Cancel before it can open the dialog again.
  again = Open();
  EXPECT_EQ(ReadRunValue("Tapestra"), ours);
  EXPECT_TRUE(Checked(again.runAtSignIn));
  Toggle(again.runAtSignIn);
  PressButton(again.ok);
  ExpectClosed(again);
  EXPECT_TRUE(RunValueBecomes(std::nullopt));

  EXPECT_TRUE(VisibleMessageBoxes(app_->Id()).empty());
  ExitAndExpectSettings(archive_, kStartTop, kStartBottom);
  // Not a setting of option.ini.
  EXPECT_EQ(IniKeys(tapestra_.IniPath(), "Sources"),
            (std::vector<std::string>{"InternetExplorer", "Windows", "Firefox", "Spotlight"}));
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Sources", "Spotlight"), "0") << "off on a fresh install";
}

TEST_F(E2e_OptionsDialog, ARegistryThatRefusesTheRunValueShowsTheErrorBoxAndTheOtherValuesAreStillTaken) {
  const RunValueScope runValue("Tapestra");
  RemoveRunValue("Tapestra");
  ASSERT_NO_FATAL_FAILURE(Start());
  const OptionsDialog dialog = Open();
  SetTextOf(dialog.folder, other_);
  ASSERT_NO_FATAL_FAILURE(ShowWatchPage(dialog));
  Toggle(dialog.watchFirefox);
  Toggle(dialog.runAtSignIn);
  {
    const RunKeyReadOnlyScope readOnly;
    PressButton(dialog.ok);
    HWND box = WaitForMessageBox(app_->Id(), kDefaultErrorCaption, kShowTimeout);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(MessageBoxText(box), "自動起動の設定を変更できません (5)");
    PressOk(box);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(box); }, kShowTimeout));
  }
  ExpectClosed(dialog);
  EXPECT_EQ(ReadRunValue("Tapestra"), std::nullopt);

  // The next opening shows the registry as it is: off.
  const OptionsDialog again = Open();
  EXPECT_EQ(Ticks(again), "11000");
  PressButton(again.cancel);
  ExpectClosed(again);

  ExitAndExpectSettings(other_, kStartTop, kStartBottom);
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Sources", "Firefox"), "0");
}

}  // namespace
}  // namespace e2e
