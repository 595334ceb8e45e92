// What the tests that drive captures check again and again: wallpapers put in
// the browser's place, copies awaited in the archive, the message boxes on
// screen, and an orderly end of the program.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "Wallpaper.h"

#include "support/Timeouts.h"

namespace e2e {

using testsupport::kCaptureTimeout;
using testsupport::kExitTimeout;
using testsupport::kStartTimeout;

// The caption of the application's default error box.
constexpr char kDefaultErrorCaption[] = "Tapestra";
constexpr char kWarningCaption[] = "警告";
// The start-up error when none of the watched sources' folders exists; the
// program ends once it is answered.
constexpr char kErrorCaption[] = "エラー";
constexpr char kNoBrowserText[] =
    "この環境では、このソフトをご使用いただけません。\r\n\r\n詳細：IEのAppDataが見つかりません。";

struct TestWallpaper {
  std::vector<std::uint8_t> bytes;
  FileTime time;
};

// A wallpaper whose pixels depend on `seed`; an odd width, so that every row of
// the file carries padding.
TestWallpaper MakeWallpaper(unsigned seed, FileTime time, int width = 61, int height = 37);
void PutWallpaper(const TestWallpaper& wallpaper);

// The keys of option.ini that say the watcher has seen this wallpaper.
std::string SeenState(const TestWallpaper& wallpaper);

// The two halves of a file time as option.ini holds them: signed decimals.
std::string LowHalf(FileTime time);
std::string HighHalf(FileTime time);

std::string Joined(const std::vector<std::string>& names);

// Waits until `folder` holds a file `name` with exactly `bytes` in it.
::testing::AssertionResult Archived(const std::string& folder, const std::string& name,
                                    const std::vector<std::uint8_t>& bytes, DWORD timeoutMs = kCaptureTimeout);

// The middles of the notice's preview quadrants (the preview lies at 8,8 to
// 131,99 of the paint box, which fills the notice's one child window at the
// screen's 96 dots per inch) show the red, green, blue and white of the
// quadrants fixture, each within `tolerance`.
::testing::AssertionResult PreviewShowsQuadrants(HWND form, int tolerance);

// "caption: text" of every visible message box of the program, or "(nothing)".
std::string VisibleBoxes(const AppProcess& app);

// Waits for a message box with this caption, expects this text in it, presses
// its OK button and waits for it to go, so that a box that follows with the
// same caption is not taken for this one.
::testing::AssertionResult AnswerBox(const AppProcess& app, const std::string& caption, const std::string& text,
                                     DWORD timeoutMs = kCaptureTimeout);

// Waits until the program has its main form and waits for input.
::testing::AssertionResult Running(const AppProcess& app);

// Ends the program the way the system's close command does and checks that
// it ends by itself, with exit code 0.
::testing::AssertionResult ClosesCleanly(const AppProcess& app);

// The lines of the history file at `path`, each split at its tabs.
std::vector<std::vector<std::string>> HistoryLines(const std::string& path);

}  // namespace e2e
