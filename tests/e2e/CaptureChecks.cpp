#include "CaptureChecks.h"

#include "BitmapFile.h"
#include "Harness.h"
#include "MessageBoxes.h"
#include "TopWindows.h"
#include "ScreenCapture.h"
#include "Wait.h"

#include "support/Colours.h"

#include "support/Files.h"

namespace e2e {

using namespace testsupport;

TestWallpaper MakeWallpaper(unsigned seed, FileTime time, int width, int height) {
  return {EncodeBitmapFile(TestPattern(width, height, seed)), time};
}

void PutWallpaper(const TestWallpaper& wallpaper) { SetWallpaper(wallpaper.bytes, wallpaper.time); }

std::string SeenState(const TestWallpaper& wallpaper) {
  return "FileExists=1\r\nFileAgeL=" + LowHalf(wallpaper.time) + "\r\nFileAgeH=" + HighHalf(wallpaper.time) + "\r\n";
}

std::string LowHalf(FileTime time) { return std::to_string(static_cast<std::int32_t>(time & 0xFFFFFFFF)); }
std::string HighHalf(FileTime time) { return std::to_string(static_cast<std::int32_t>(time >> 32)); }

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "(nothing)" : text;
}

::testing::AssertionResult Archived(const std::string& folder, const std::string& name,
                                    const std::vector<std::uint8_t>& bytes, DWORD timeoutMs) {
  const std::string path = folder + name;
  if (WaitUntil([&] { return ReadFileBytes(path) == bytes; }, timeoutMs)) return ::testing::AssertionSuccess();
  const auto held = ReadFileBytes(path);
  auto failure = ::testing::AssertionFailure() << "after " << timeoutMs << " ms, " << path;
  if (held) {
    failure << " holds " << held->size() << " bytes that are not the wallpaper's " << bytes.size();
  } else {
    failure << " cannot be read";
  }
  return failure << "; the folder holds: " << Joined(ListFiles(folder));
}

std::string VisibleBoxes(const AppProcess& app) {
  std::vector<std::string> boxes;
  for (HWND box : VisibleMessageBoxes(app.Id())) boxes.push_back(WindowCaption(box) + ": " + MessageBoxText(box));
  return Joined(boxes);
}

::testing::AssertionResult AnswerBox(const AppProcess& app, const std::string& caption, const std::string& text,
                                     DWORD timeoutMs) {
  HWND box = WaitForMessageBox(app.Id(), caption, timeoutMs);
  if (!box) {
    return ::testing::AssertionFailure() << "no box \"" << caption << "\" within " << timeoutMs
                                         << " ms; boxes: " << VisibleBoxes(app);
  }
  const std::string shown = MessageBoxText(box);
  PressOk(box);
  if (!WaitUntil([&] { return !::IsWindow(box); }, kShowTimeout)) {
    return ::testing::AssertionFailure() << "the box \"" << caption << "\" stays after OK";
  }
  if (shown == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the box \"" << caption << "\" says \"" << shown << "\", not \"" << text
                                       << "\"";
}

::testing::AssertionResult Running(const AppProcess& app) {
  if (!WaitUntil([&] { return MainForm(app) != nullptr; }, kStartTimeout)) {
    return ::testing::AssertionFailure() << "no main form within " << kStartTimeout << " ms";
  }
  if (!app.WaitUntilIdle(kStartTimeout)) return ::testing::AssertionFailure() << "the program never waits for input";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClosesCleanly(const AppProcess& app) {
  if (!app.IsRunning()) return ::testing::AssertionFailure() << "Tapestra ended before it was closed";
  CloseMainForm(app);
  const auto code = app.WaitForExit(kExitTimeout);
  if (!code) {
    return ::testing::AssertionFailure() << "Tapestra still runs " << kExitTimeout
                                         << " ms after WM_CLOSE; boxes: " << VisibleBoxes(app);
  }
  if (*code != 0) return ::testing::AssertionFailure() << "Tapestra ended with exit code " << *code;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PreviewShowsQuadrants(HWND form, int tolerance) {
  HWND base = ::GetWindow(form, GW_CHILD);
  if (!base) return ::testing::AssertionFailure() << "the notice has no panel";
  POINT origin{0, 0};
  ::ClientToScreen(base, &origin);
  const RECT preview{origin.x + 8, origin.y + 8, origin.x + 131, origin.y + 99};
  const int quarterX = (preview.right - preview.left) / 4;
  const int quarterY = (preview.bottom - preview.top) / 4;
  const struct {
    int x, y;
    std::uint32_t rgb;
  } samples[] = {{preview.left + quarterX, preview.top + quarterY, 0xFF0000},
                 {preview.right - quarterX, preview.top + quarterY, 0x00FF00},
                 {preview.left + quarterX, preview.bottom - quarterY, 0x0000FF},
                 {preview.right - quarterX, preview.bottom - quarterY, 0xFFFFFF}};
  const Picture screen = CaptureScreen();
  for (const auto& s : samples) {
    const std::uint32_t shown = screen.At(s.x, s.y);
    if (!NearColour(shown, s.rgb, tolerance)) {
      return ::testing::AssertionFailure() << "the preview shows " << std::hex << shown << " at " << std::dec << s.x
                                           << "," << s.y << ", not " << std::hex << s.rgb;
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::vector<std::string>> HistoryLines(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path).value_or(std::vector<std::uint8_t>{});
  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::vector<std::string>> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    lines.push_back(fields);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

}  // namespace e2e
