// Tapestra on an English Windows: the bed of scripts/wine-env.sh with
// WINE_ENV_LOCALE=en_US.UTF-8 (code page 1252, English display language). The
// menu, the notice, the options dialog and the boxes speak English; the English
// browser's wallpaper file is watched beside the Japanese one; Language=ja in
// option.ini brings back the Japanese texts. The Japanese pass leaves this suite
// out; scripts/test.sh runs it alone in the English bed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CaptureChecks.h"
#include "DialogDriver.h"
#include "Harness.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "TrayAppFixture.h"
#include "Wait.h"
#include "Wallpaper.h"

#include "support/Files.h"
#include "support/Timeouts.h"
#include "support/UserFolders.h"

namespace e2e {

using namespace testsupport;

namespace {

const WORD kPrimaryEnglish = 0x09;

std::string EnglishWallFile() { return BrowserFolder() + "Internet Explorer Wallpaper.bmp"; }

bool EnglishBed() {
  return ::GetACP() == 1252 && (::GetUserDefaultUILanguage() & 0x3FF) == kPrimaryEnglish;
}

class E2e_English : public TrayAppFixture {
 protected:
  void SetUp() override {
    if (!EnglishBed()) {
      // scripts/test.sh asks for the English bed by name: there a Japanese one is a fault.
      const char* wanted = std::getenv("TAPESTRA_E2E_LANGUAGE");
      if (wanted && std::string(wanted) == "en") FAIL() << "not an English bed: code page " << ::GetACP();
      GTEST_SKIP() << "needs the English bed (WINE_ENV_LOCALE=en_US.UTF-8 scripts/wine-env.sh ...)";
    }
    TrayAppFixture::SetUp();
  }

  void WriteSettings(const std::string& more = "") const {
    tapestra_.WriteIni("[General]\r\nSaveDir=" + archive_ + "\r\n" + more);
  }

  // Chooses a menu entry by its access key and waits for the menu to go.
  void Choose(char accessKey) {
    ::PostMessageA(MainForm(*app_), WM_USER + 100, 1, WM_RBUTTONDOWN);
    HWND menu = WaitForVisibleWindow(app_->Id(), "#32768", kShowTimeout);
    ASSERT_NE(menu, nullptr) << "the menu did not open";
    ::PostMessageA(menu, WM_CHAR, static_cast<WPARAM>(accessKey), 1);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(menu); }, kShowTimeout)) << "the menu stays open";
  }

  // The notice's message once a capture has shown it.
  std::string NoticeMessage() {
    HWND notice = WaitForVisibleWindow(app_->Id(), kMainFormClass, kShowTimeout);
    if (!notice) return "(no notice)";
    HWND base = ::GetWindow(notice, GW_CHILD);
    HWND message = base ? ::GetWindow(base, GW_CHILD) : nullptr;
    return message ? TextOf(message) : "(no message panel)";
  }
};

TEST_F(E2e_English, TheMenuEntriesGoByTheirEnglishAccessKeys) {
  WriteSettings();
  ASSERT_NO_FATAL_FAILURE(Start());

  ASSERT_NO_FATAL_FAILURE(Choose('s'));
  HWND options = WaitForVisibleWindow(app_->Id(), "TfrmOption", kShowTimeout);
  ASSERT_NE(options, nullptr) << "S(ettings) opened no options dialog";
  EXPECT_EQ(TextOf(options), "Settings");
  ::PostMessageA(options, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(options); }, kShowTimeout));

  ASSERT_NO_FATAL_FAILURE(Choose('a'));
  HWND about = WaitForVisibleWindow(app_->Id(), "TfrmVersion", kShowTimeout);
  ASSERT_NE(about, nullptr) << "A(bout) opened no About box";
  EXPECT_EQ(TextOf(about), "About Tapestra");
  EXPECT_NO_THROW(Child(about, "Button", "Close"));
  ::PostMessageA(about, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(about); }, kShowTimeout));

  ASSERT_NO_FATAL_FAILURE(Choose('o'));
  HWND explorer = nullptr;
  WaitUntil([&] { return (explorer = ::FindWindowA("ExplorerWClass", "archive")) != nullptr; }, 10000);
  ASSERT_NE(explorer, nullptr) << "O(pen) showed no file manager on the archive folder";
  ::PostMessageA(explorer, WM_CLOSE, 0, 0);

  ASSERT_NO_FATAL_FAILURE(Choose('x'));
  const auto code = app_->WaitForExit(kExitTimeout);
  ASSERT_TRUE(code.has_value()) << "E(x)it did not end Tapestra";
  EXPECT_EQ(*code, 0u);
}

TEST_F(E2e_English, TheOptionsDialogSpeaksEnglish) {
  WriteSettings();
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND form = OpenFromTray(*app_, 's', "TfrmOption");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(TextOf(form), "Settings");
  // Each caption is found exactly once (Child throws otherwise).
  for (const char* button : {"...", "OK", "Cancel", "Internet Explorer", "Windows desktop background", "Firefox",
                             "Start Tapestra when Windows starts"}) {
    EXPECT_NO_THROW(Child(form, "Button", button)) << button;
  }
  for (const char* panel : {"Start", "to", "End"}) EXPECT_NO_THROW(Child(form, "TPanel", panel)) << panel;

  // A folder that is no full path is refused in English.
  SetTextOf(Child(form, "Edit"), "archive");
  PressButton(Child(form, "Button", "OK"));
  EXPECT_TRUE(AnswerBox(*app_, "Tapestra", "Enter a full path for the wallpaper folder, such as \"C:\\Folder\"."));
  EXPECT_TRUE(::IsWindowVisible(form));
}

TEST_F(E2e_English, TheEnglishBrowsersFileIsCapturedWithAnEnglishNoticeAndNotAgainAfterARestart) {
  WriteSettings();
  const TestWallpaper wallpaper = MakeWallpaper(7, Now() - kOneHour);
  PutFileInOneStep(EnglishWallFile(), wallpaper.bytes, wallpaper.time);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(1), wallpaper.bytes));
  EXPECT_EQ(NoticeMessage(), "Wallpaper saved");
  ASSERT_TRUE(ClosesCleanly(*app_));

  // Its state has a section of its own; General keeps the Japanese file's.
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "EnglishWallpaper", "FileExists"), "1");
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "EnglishWallpaper", "FileAgeL"), LowHalf(wallpaper.time));
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "EnglishWallpaper", "FileAgeH"), HighHalf(wallpaper.time));
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "FileExists"), "0");

  // The next run knows the file; a new picture in it is the next archive.
  ASSERT_NO_FATAL_FAILURE(Start());
  const TestWallpaper next = MakeWallpaper(8, Now() - kOneHour / 2);
  ::Sleep(1500);  // more than a tick: the old picture had its chance to be archived again
  EXPECT_FALSE(FileExists(archive_ + TodayArchiveName(2)));
  PutFileInOneStep(EnglishWallFile(), next.bytes, next.time);
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(2), next.bytes));
  ASSERT_TRUE(ClosesCleanly(*app_));
}

TEST_F(E2e_English, ABadPictureGivesTheEnglishErrorBoxAndAFirstRunTheEnglishWarning) {
  // No archive folder stored: the first-run warning, captioned in English.
  tapestra_.WriteIni("[General]\r\nSaveDir=\r\n");
  const std::vector<std::uint8_t> notABitmap = {'B', 'M', 1, 2, 3};
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(AnswerBox(*app_, "Warning", "The wallpaper folder setting will be reset."));
  PutFileInOneStep(EnglishWallFile(), notABitmap, Now() - kOneHour);
  EXPECT_TRUE(AnswerBox(*app_, "Tapestra", "Stream read error."));
  ASSERT_TRUE(ClosesCleanly(*app_));
  RemoveTree(MyPicturesFolder());  // made by the first run, for the next test to find none
}

TEST_F(E2e_English, LanguageJaInOptionIniBringsBackTheJapaneseTexts) {
  WriteSettings("[Display]\r\nLanguage=ja\r\n");
  const TestWallpaper wallpaper = MakeWallpaper(9, Now() - kOneHour);
  PutWallpaper(wallpaper);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(1), wallpaper.bytes));
  EXPECT_EQ(NoticeMessage(), "壁紙を保存しました");
  HWND form = OpenFromTray(*app_, 'p', "TfrmOption");
  ASSERT_NE(form, nullptr) << "the Japanese access key opened no options dialog";
  EXPECT_EQ(TextOf(form), "オプション");
  EXPECT_NO_THROW(Child(form, "Button", "Internet Explorer の壁紙"));
  ::PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(form); }, kShowTimeout));
  ASSERT_TRUE(ClosesCleanly(*app_));
  // The key is written back as it was read.
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "Display", "Language"), "ja");
}

}  // namespace

}  // namespace e2e
