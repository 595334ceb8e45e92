// The tray icon and its menu as a user meets them: the icon in the notification
// area with its tip, the menu on a press of the right button, and what each entry
// does. Wine shows the icons of a display without a taskbar in a small tray
// window of its own, which the tests read and click like a user.
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BitmapFile.h"
#include "DialogDriver.h"
#include "Harness.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "TopWindows.h"
#include "TrayAppFixture.h"
#include "Wait.h"
#include "Wallpaper.h"

#include "support/Files.h"
#include "support/Timeouts.h"
#include "support/UserFolders.h"

namespace e2e {

using namespace testsupport;

namespace {

constexpr UINT kTrayMessage = WM_USER + 100;
constexpr char kTrayClass[] = "__winex11_standalone_tray";

// A visible top-level window of any process.
HWND AnyVisibleWindow(const char* className, const char* caption = nullptr) {
  for (HWND window = ::FindWindowExA(nullptr, nullptr, className, caption); window;
       window = ::FindWindowExA(nullptr, window, className, caption)) {
    if (::IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// Wine's tray window of this display, while it shows at least one icon.
HWND VisibleTray() {
  HWND tray = ::FindWindowA(kTrayClass, nullptr);
  return tray && ::IsWindowVisible(tray) ? tray : nullptr;
}

// The first cell of Wine's tray window, where the only icon sits.
POINT FirstTrayIcon(HWND tray) {
  POINT cell{10, 10};
  ::ClientToScreen(tray, &cell);
  return cell;
}

void SendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof input);
}

// Lets a program that cannot be moved be started into an optional.
struct Starting {
  const Installation& installation;
  operator AppProcess() const { return installation.Start(); }
};

// A program that the process `parent` started runs under the file name `exe`.
bool ChildRuns(DWORD parent, const char* exe) {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = ::Process32First(snapshot, &entry); more && !found; more = ::Process32Next(snapshot, &entry)) {
    found = entry.th32ParentProcessID == parent && ::lstrcmpiA(entry.szExeFile, exe) == 0;
  }
  ::CloseHandle(snapshot);
  return found;
}

class E2e_Tray : public TrayAppFixture {
 protected:
  // Starts the program as the shell would and waits for its tray icon (in
  // place of the fixture's wait for the main form).
  void Start() {
    app_.emplace(Starting{tapestra_});
    ASSERT_TRUE(app_->WaitUntilIdle(kStartTimeout));
    ASSERT_TRUE(WaitUntil([] { return VisibleTray() != nullptr; }, kShowTimeout)) << "no tray icon";
  }

  // The menu, opened as the shell reports a press of the right button at `at`.
  HWND OpenMenu(POINT at = {300, 200}) {
    ::SetCursorPos(at.x, at.y);
    ::PostMessageA(MainForm(*app_), kTrayMessage, 1, WM_RBUTTONDOWN);
    return WaitForVisibleWindow(app_->Id(), "#32768", kShowTimeout);
  }

  // Chooses a menu entry by its access key.
  void Choose(char accessKey) {
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "the menu did not open";
    ::PostMessageA(menu, WM_CHAR, static_cast<WPARAM>(accessKey), 1);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(menu); }, kShowTimeout)) << "the menu stays open";
  }

  // The access key of the menu entry that opens a dialog (its class).
  static char EntryOf(const std::string& dialog) { return dialog == "TfrmVersion" ? 'v' : 'p'; }

  // Opens a dialog from its menu entry; null when it does not show.
  HWND OpenDialog(const std::string& dialog) {
    Choose(EntryOf(dialog));
    return WaitForVisibleWindow(app_->Id(), dialog.c_str(), kShowTimeout);
  }

  // Closes an open dialog as its close box does and waits for it to hide.
  static void CloseDialog(HWND open) {
    ::PostMessageA(open, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(open); }, kShowTimeout));
  }

  void ExpectOrderlyExit() {
    const auto code = app_->WaitForExit(kExitTimeout);
    ASSERT_TRUE(code.has_value()) << "Tapestra still runs";
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(IniKeys(tapestra_.IniPath(), "General"),
              (std::vector<std::string>{"SaveDir", "GrStart", "GrEnd", "FileExists", "FileAgeL", "FileAgeH"}));
    EXPECT_TRUE(WaitUntil([] { return VisibleTray() == nullptr; }, kShowTimeout)) << "the icon outlived the program";
  }
};

TEST_F(E2e_Tray, TheIconShowsItsTipAndARightPressOpensTheMenuAtTheCursor) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const POINT icon = FirstTrayIcon(VisibleTray());

  ::SetCursorPos(icon.x, icon.y);
  ::Sleep(100);
  ::SetCursorPos(icon.x + 1, icon.y);  // a move over the icon brings up its tip
  HWND tip = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (tip = AnyVisibleWindow("tooltips_class32")) != nullptr; }, kShowTimeout))
      << "no tip over the icon";
  char text[80] = {};
  ::SendMessageA(tip, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Tapestra");

  SendMouse(MOUSEEVENTF_RIGHTDOWN);
  SendMouse(MOUSEEVENTF_RIGHTUP);
  HWND menu = WaitForVisibleWindow(app_->Id(), "#32768", kShowTimeout);
  ASSERT_NE(menu, nullptr) << "a right click on the icon opened no menu";
  SaveDocumentationPicture("tray", menu);
  RECT box{};
  ::GetWindowRect(menu, &box);
  EXPECT_EQ(box.left, icon.x + 1);
  EXPECT_EQ(box.top, icon.y);
  ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(menu); }, kShowTimeout));

  // Left-aligned at the cursor, wherever the press comes from.
  menu = OpenMenu({400, 300});
  ASSERT_NE(menu, nullptr);
  ::GetWindowRect(menu, &box);
  EXPECT_EQ(box.left, 400);
  EXPECT_EQ(box.top, 300);
  ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(E2e_Tray, NoOtherMouseMessageOpensTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (UINT mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MOUSEMOVE,
                     WM_MBUTTONDOWN}) {
    SCOPED_TRACE(mouse);
    ::PostMessageA(MainForm(*app_), kTrayMessage, 1, mouse);
    EXPECT_EQ(WaitForVisibleWindow(app_->Id(), "#32768", kNothingHappens), nullptr);
  }
}

TEST_F(E2e_Tray, OpenFolderShowsTheArchiveInTheFileManager) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Choose('o'));
  HWND explorer = nullptr;
  bool started = false;
  WaitUntil(
      [&] {
        started = started || ChildRuns(app_->Id(), "explorer.exe");
        return (explorer = AnyVisibleWindow("ExplorerWClass", "archive")) != nullptr;
      },
      10000);
  if (!explorer && app_->IsWow64()) {
    // Wine's 32-bit file manager, run by the processor emulator, now and then
    // dies or hangs before its window shows; the 32-bit product is held to
    // having started it, the 64-bit build's run to the window.
    EXPECT_TRUE(started) << "no file manager was started";
    return;
  }
  ASSERT_NE(explorer, nullptr) << "no file manager window shows the archive folder";
  ::PostMessageA(explorer, WM_CLOSE, 0, 0);
}

TEST_F(E2e_Tray, OpenFolderRunsNothingThatIsNoFolder) {
  // A program where the folder should be: the options dialog takes any text.
  const std::string program = tapestra_.Folder() + "mark.bat";
  const std::string mark = tapestra_.Folder() + "ran.txt";
  WriteTextFile(program, "@echo ran>\"" + mark + "\"\r\n");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Choose('p'));
  HWND options = WaitForVisibleWindow(app_->Id(), "TfrmOption", kShowTimeout);
  ASSERT_NE(options, nullptr);
  HWND edit = Child(options, "Edit");
  SetTextOf(edit, program);
  PressKey(edit, VK_RETURN);  // Enter is OK
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(options); }, kShowTimeout));

  ASSERT_NO_FATAL_FAILURE(Choose('o'));
  EXPECT_FALSE(WaitUntil([&] { return FileExists(mark); }, 3000)) << "the folder entry ran a program";
  EXPECT_EQ(AnyVisibleWindow("ExplorerWClass"), nullptr);
  CloseMainForm(*app_);
  ASSERT_TRUE(app_->WaitForExit(kExitTimeout).has_value());
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "SaveDir"), program);
}

TEST_F(E2e_Tray, ExitWritesTheSettingsAndRemovesTheIcon) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Choose('x'));
  ExpectOrderlyExit();
}

TEST_F(E2e_Tray, ExitWhileTheNoticeIsShown) {
  ASSERT_NO_FATAL_FAILURE(Start());
  SetWallpaper(EncodeBitmapFile(TestPattern(40, 30, 3)), Now());
  ASSERT_NE(WaitForVisibleWindow(app_->Id(), kMainFormClass, kShowTimeout), nullptr) << "no notice";
  ASSERT_NO_FATAL_FAILURE(Choose('x'));
  ExpectOrderlyExit();
  EXPECT_EQ(ListFiles(archive_), std::vector<std::string>{TodayArchiveName(1)});
  EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "FileExists"), "1");
}

TEST_F(E2e_Tray, ExitWhileADialogIsOpenEndsItUnconfirmed) {
  for (char dialog : {'v', 'p'}) {
    SCOPED_TRACE(dialog);
    app_.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Choose(dialog));
    ASSERT_NE(WaitForVisibleWindow(app_->Id(), dialog == 'v' ? "TfrmVersion" : "TfrmOption", kShowTimeout), nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose('x'));
    ExpectOrderlyExit();
    EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "SaveDir"), archive_);
    EXPECT_EQ(ReadIniValue(tapestra_.IniPath(), "General", "GrStart"), "12615680");
  }
}

TEST_F(E2e_Tray, EachDialogIsMadeWhenTheMenuFirstOpensItAndKeptFromThenOn) {
  // Their controls would bring in the common controls, which a program whose
  // dialogs stay closed does not carry.
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(app_->Windows("TfrmOption").empty()) << "the options dialog exists before it was opened";
  EXPECT_TRUE(app_->Windows("TfrmVersion").empty()) << "the About box exists before it was opened";
  for (const char* dialog : {"TfrmVersion", "TfrmOption"}) {
    SCOPED_TRACE(dialog);
    HWND open = OpenDialog(dialog);
    ASSERT_NE(open, nullptr);
    ASSERT_NO_FATAL_FAILURE(CloseDialog(open));
    EXPECT_EQ(OpenDialog(dialog), open) << "a second dialog";
    EXPECT_EQ(app_->Windows(dialog).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(CloseDialog(open));
  }
}

TEST_F(E2e_Tray, ChoosingAnOpenDialogAgainBringsItToTheFront) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const char* dialog : {"TfrmVersion", "TfrmOption"}) {
    SCOPED_TRACE(dialog);
    HWND open = OpenDialog(dialog);
    ASSERT_NE(open, nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(EntryOf(dialog)));
    ::Sleep(kNothingHappens);
    EXPECT_TRUE(VisibleMessageBoxes(app_->Id()).empty()) << "choosing it again raised an error";
    EXPECT_TRUE(::IsWindowVisible(open));
    EXPECT_EQ(::GetForegroundWindow(), open);
    ASSERT_NO_FATAL_FAILURE(CloseDialog(open));
  }
}

TEST_F(E2e_Tray, TheDialogEntriesAreSafeWhileTheFirstPollShowsAnError) {
  // A wallpaper that is no bitmap: the first poll, still inside the main form's
  // creation, shows the default error box before the two dialogs are made. The
  // icon is there and its menu works in the box's message loop.
  const std::string noBitmap = "This file is no bitmap, whatever its name says.";
  SetWallpaper(std::vector<std::uint8_t>(noBitmap.begin(), noBitmap.end()), Now());
  app_.emplace(Starting{tapestra_});
  HWND box = WaitForMessageBox(app_->Id(), "Tapestra", kStartTimeout);
  ASSERT_NE(box, nullptr) << "the first poll showed no error";
  EXPECT_EQ(MessageBoxText(box), "ビットマップイメージが不正です.");
  ASSERT_TRUE(WaitUntil([] { return VisibleTray() != nullptr; }, kShowTimeout)) << "no tray icon";

  for (char entry : {'v', 'p'}) {
    SCOPED_TRACE(entry);
    ASSERT_NO_FATAL_FAILURE(Choose(entry));
    ::Sleep(kNothingHappens);
    ASSERT_TRUE(app_->IsRunning() && Answers(MainForm(*app_), kShowTimeout)) << "Tapestra died";
    EXPECT_TRUE(::IsWindowVisible(box)) << "the error box went";
  }

  PressOk(box);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }, kShowTimeout));
  SetWallpaper(EncodeBitmapFile(TestPattern(40, 30, 3)), Now());
  EXPECT_NE(WaitForVisibleWindow(app_->Id(), kMainFormClass, kShowTimeout), nullptr) << "no notice";
  EXPECT_EQ(ListFiles(archive_), std::vector<std::string>{TodayArchiveName(1)});
  // Both dialogs exist now and open from the menu as usual.
  ASSERT_NO_FATAL_FAILURE(Choose('v'));
  HWND about = WaitForVisibleWindow(app_->Id(), "TfrmVersion", kShowTimeout);
  ASSERT_NE(about, nullptr) << "About does not open after start-up";
  ::PostMessageA(about, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(about); }, kShowTimeout));
  ASSERT_NO_FATAL_FAILURE(Choose('x'));
  ExpectOrderlyExit();
}

TEST_F(E2e_Tray, TheIconComesBackWhenTheTaskbarIsCreatedAgain) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The icon goes, as it does when Explorer restarts.
  NOTIFYICONDATAA icon{};
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = MainForm(*app_);
  icon.uID = 1;
  ASSERT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &icon));
  ASSERT_TRUE(WaitUntil([] { return VisibleTray() == nullptr; }, kShowTimeout));

  ::PostMessageA(MainForm(*app_), ::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(WaitUntil([] { return VisibleTray() != nullptr; }, kShowTimeout)) << "the icon did not come back";
  HWND menu = OpenMenu();
  EXPECT_NE(menu, nullptr);
  if (menu) ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(E2e_Tray, ASecondCopyEndsAtOnceAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Installation second;
  AppProcess copy = second.Start();
  const auto code = copy.WaitForExit(kExitTimeout);
  ASSERT_TRUE(code.has_value()) << "the second copy keeps running";
  EXPECT_EQ(*code, 0u);
  EXPECT_FALSE(FileExists(second.IniPath()));
  EXPECT_TRUE(app_->IsRunning());
  EXPECT_NE(VisibleTray(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Choose('x'));
  ExpectOrderlyExit();
}

}  // namespace
}  // namespace e2e
