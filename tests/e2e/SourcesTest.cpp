// The wallpaper sources beside the browser file, as a user meets them: the real
// executable watching Windows' copy of the desktop background and Firefox's
// picture, which the tests write (and the registry value that names Windows'
// original) the way Windows and Firefox write them.
//
// A new picture from these sources is archived once it has stayed unchanged
// from one tick to the next: a tick after it is first seen.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BitmapFile.h"
#include "CaptureChecks.h"
#include "Harness.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "ScreenCapture.h"
#include "Wait.h"
#include "Wallpaper.h"

#include "support/Files.h"
#include "support/UserFolders.h"

namespace e2e {

using namespace testsupport;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A tick to see a new picture, one to find it unchanged, and room for a busy machine.
constexpr DWORD kSettledCaptureTimeout = kCaptureTimeout + 1000;
// The notice hides on the third tick after its capture.
constexpr DWORD kNoticeHidden = 6000;

constexpr char kCacheValue[] = "TranscodedImageCache";

// Bytes that start and end like a JPEG or PNG picture; `seed` tells pictures
// apart. The program copies them without decoding them.
Bytes FakeJpeg(std::uint8_t seed, std::size_t size = 300) {
  Bytes bytes(size, seed);
  const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE0};
  std::copy(std::begin(head), std::end(head), bytes.begin());
  bytes[size - 2] = 0xFF;
  bytes[size - 1] = 0xD9;
  return bytes;
}

Bytes FakePng(std::uint8_t seed, std::size_t size = 300) {
  Bytes bytes(size, seed);
  const std::uint8_t head[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::copy(std::begin(head), std::end(head), bytes.begin());
  const std::uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  std::copy(std::begin(end), std::end(end), bytes.end() - sizeof end);
  return bytes;
}

// The pictures of four quadrants, red, green, blue and white from the top left,
// that the Windows tests decode too; they lie beside the test executable.
Bytes Fixture(const char* name) {
  char path[MAX_PATH + 1] = {};
  const std::string self(path, ::GetModuleFileNameA(nullptr, path, MAX_PATH));
  return ReadFileBytes(self.substr(0, self.find_last_of('\\') + 1) + "fixtures\\" + name).value();
}

// The value Windows writes for its copy: a 24-byte header, then the original's
// path in UTF-16 with its terminating zero.
void SetTranscodedImageCache(const std::string& path) {
  std::vector<wchar_t> wide(path.size() + 1);
  const int units = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  Bytes value(24, 0);
  for (int i = 0; i < units; ++i) {
    value.push_back(static_cast<std::uint8_t>(wide[static_cast<std::size_t>(i)] & 0xFF));
    value.push_back(static_cast<std::uint8_t>(wide[static_cast<std::size_t>(i)] >> 8));
  }
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetValueExA(key, kCacheValue, 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size())),
            ERROR_SUCCESS);
  ::RegCloseKey(key);
}

void DeleteTranscodedImageCache() {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  ::RegDeleteValueA(key, kCacheValue);
  ::RegCloseKey(key);
}

// The history file's lines, each split at its tabs.
std::vector<std::vector<std::string>> HistoryLines(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path).value_or(Bytes{});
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

// The fields a history line holds after its time.
std::vector<std::string> Entry(const std::string& archive, const std::string& source, std::size_t size) {
  return {archive, source, std::to_string(size)};
}

// The fields of a line without its time and its checksum, which a capture from
// Windows or Firefox ends in and the browser file's lacks.
std::vector<std::string> WithoutTime(const std::vector<std::string>& fields) {
  return fields.size() < 4 ? fields : std::vector<std::string>(fields.begin() + 1, fields.begin() + 4);
}

// Whether the line ends in a checksum: 16 hexadecimal digits.
bool HasChecksum(const std::vector<std::string>& fields) {
  return fields.size() == 5 && fields[4].size() == 16 &&
         fields[4].find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Colours within `tolerance` in each channel (a JPEG and a scaled preview blur a little).
bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
        tolerance) {
      return false;
    }
  }
  return true;
}

// The middles of the notice's preview quadrants (the preview lies at 8,8 to
// 131,99 of the paint box, which fills the notice's one child window at the
// screen's 96 dots per inch) show the fixture's red, green, blue and white.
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
    if (!Near(shown, s.rgb, tolerance)) {
      return ::testing::AssertionFailure() << "the preview shows " << std::hex << shown << " at " << std::dec << s.x
                                           << "," << s.y << ", not " << std::hex << s.rgb;
    }
  }
  return ::testing::AssertionSuccess();
}

class E2e_Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string taken = userFolders_.Claim();
    ASSERT_TRUE(taken.empty()) << taken;
    themes_.emplace(ThemesFolder());
    firefox_.emplace(FirefoxFolder());
    archive_ = tapestra_.Folder() + "archive\\";
    CreateFolder(archive_);
    tapestra_.WriteIni("[General]\r\nSaveDir=" + archive_ + "\r\n");
  }

  void TearDown() override {
    DeleteTranscodedImageCache();
    // The Themes folder comes with the prefix: only what the test wrote goes.
    if (FolderExists(ThemesFolder())) DeleteFiles(ThemesFolder());
    userFolders_.Remove();
  }

  // The program, started and waiting for input with its main form.
  HWND StartAndWait(AppProcess& app) const {
    HWND form = nullptr;
    WaitUntil([&] { return (form = MainForm(app)) != nullptr; }, kStartTimeout);
    app.WaitUntilIdle(kStartTimeout);
    return form;
  }

  std::string Archive(int counter, const char* extension) const {
    return archive_ + TodayArchiveName(counter, extension);
  }

  std::string History() const { return tapestra_.Folder() + "history.txt"; }

  std::string Seen(const std::string& key) const {
    return ReadIniValue(tapestra_.IniPath(), "Seen", key).value_or("(missing)");
  }

  static std::string SeenValue(const Bytes& bytes, FileTime time) {
    return std::to_string(bytes.size()) + "," + std::to_string(time);
  }

  Installation tapestra_;
  std::string archive_;
  const std::string copy_ = ThemesFolder() + "TranscodedWallpaper";
  const std::string firefoxPng_ = FirefoxFolder() + "Desktop Background.png";
  // Times of the files written, an hour apart, well before the test.
  FileTime time_ = Now() - 24 * kOneHour;
  FileTime NextTime() { return time_ += kOneHour; }

 private:
  TestUserFolders userFolders_{false};
  std::optional<FolderPathScope> themes_;
  std::optional<FolderPathScope> firefox_;
};

TEST_F(E2e_Sources, PicturesOfEverySourceAreArchivedAsTheyAreInOneCountAndNoneTwice) {
  CreateBrowserFolder();
  AppProcess app = tapestra_.Start();
  HWND form = StartAndWait(app);
  ASSERT_NE(form, nullptr) << "no main form; boxes: " << VisibleBoxes(app);

  // Windows' copy, a JPEG with no name of its own.
  const Bytes first = FakeJpeg(1);
  PutFileInOneStep(copy_, first, NextTime());
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(1, ".jpg"), first, kSettledCaptureTimeout));
  // The browser file next: the day's next number.
  const auto browser = MakeWallpaper(2, NextTime());
  PutWallpaper(browser);
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(2), browser.bytes, kCaptureTimeout));
  // Firefox's newer PNG.
  const Bytes png = FakePng(3);
  const FileTime pngTime = NextTime();
  PutFileInOneStep(firefoxPng_, png, pngTime);
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(3, ".png"), png, kSettledCaptureTimeout));

  // The first picture set again (a slideshow's round): no archive and no notice.
  ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(form); }, kNoticeHidden)) << "the notice stays";
  const FileTime againTime = NextTime();
  PutFileInOneStep(copy_, first, againTime);
  const bool shown = WaitUntil([&] { return ::IsWindowVisible(form) != FALSE; }, kSettledCaptureTimeout, 20);
  EXPECT_FALSE(shown) << "a notice for the duplicate";
  // A new picture after it takes the number the duplicate did not.
  const Bytes fourth = FakeJpeg(4);
  const FileTime fourthTime = NextTime();
  PutFileInOneStep(copy_, fourth, fourthTime);
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(4, ".jpg"), fourth, kSettledCaptureTimeout));
  EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(form) != FALSE; }, kShowTimeout)) << "no notice";
  EXPECT_EQ(ListFiles(archive_), (std::vector<std::string>{TodayArchiveName(1, ".jpg"), TodayArchiveName(2),
                                                           TodayArchiveName(3, ".png"), TodayArchiveName(4, ".jpg")}));
  EXPECT_EQ(VisibleBoxes(app), "(nothing)");
  ASSERT_TRUE(ClosesCleanly(app));

  // One history line per archive, in the order of capture, the browser's too.
  const auto lines = HistoryLines(History());
  ASSERT_EQ(lines.size(), 4u) << Joined(ListFiles(tapestra_.Folder()));
  EXPECT_EQ(WithoutTime(lines[0]), Entry(Archive(1, ".jpg"), copy_, first.size()));
  EXPECT_EQ(WithoutTime(lines[1]), Entry(Archive(2, ".bmp"), WatchedFile(), browser.bytes.size()));
  EXPECT_EQ(WithoutTime(lines[2]), Entry(Archive(3, ".png"), firefoxPng_, png.size()));
  EXPECT_EQ(WithoutTime(lines[3]), Entry(Archive(4, ".jpg"), copy_, fourth.size()));
  for (const auto& line : lines) EXPECT_EQ(line.front().size(), 19u) << "yyyy/mm/dd hh:mm:ss";
  EXPECT_TRUE(HasChecksum(lines[0]) && HasChecksum(lines[2]) && HasChecksum(lines[3]));
  EXPECT_EQ(lines[1].size(), 4u) << "the browser file's capture keeps no checksum";
  EXPECT_NE(lines[0][4], lines[3][4]);

  // The version last handled of each file, for the next run.
  EXPECT_EQ(Seen("Windows.TranscodedWallpaper"), SeenValue(fourth, fourthTime));
  EXPECT_EQ(Seen("Firefox.Desktop Background.png"), SeenValue(png, pngTime));
  EXPECT_EQ(Seen("Firefox.Desktop Background.bmp"), "(missing)");
}

TEST_F(E2e_Sources, TheOriginalIsArchivedOverWindowsCopyAndTheBrowsersPictureOnce) {
  CreateBrowserFolder();
  // The original Windows names, a PNG in the user's pictures, and Windows' JPEG copy of it.
  const std::string original = tapestra_.Folder() + "sea.png";
  const Bytes originalBytes = FakePng(5);
  WriteFileBytes(original, originalBytes);
  SetTranscodedImageCache(original);
  AppProcess app = tapestra_.Start();
  ASSERT_NE(StartAndWait(app), nullptr) << "no main form; boxes: " << VisibleBoxes(app);
  PutFileInOneStep(copy_, FakeJpeg(6), NextTime());
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(1, ".png"), originalBytes, kSettledCaptureTimeout));

  // The browser sets its bitmap, and Windows makes its copy of that: one archive, the bitmap.
  const auto browser = MakeWallpaper(7, NextTime());
  SetTranscodedImageCache(WatchedFile());
  PutWallpaper(browser);
  const Bytes copyOfBrowser = FakeJpeg(8);
  const FileTime copyTime = NextTime();
  PutFileInOneStep(copy_, copyOfBrowser, copyTime);
  ASSERT_TRUE(Archived(archive_, TodayArchiveName(2), browser.bytes, kCaptureTimeout));
  ::Sleep(kSettledCaptureTimeout);
  EXPECT_EQ(ListFiles(archive_), (std::vector<std::string>{TodayArchiveName(1, ".png"), TodayArchiveName(2)}));
  ASSERT_TRUE(ClosesCleanly(app));
  // The copy was handled all the same: it settled and gave nothing.
  EXPECT_EQ(Seen("Windows.TranscodedWallpaper"), SeenValue(copyOfBrowser, copyTime));
  const auto lines = HistoryLines(History());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(WithoutTime(lines[0]), Entry(Archive(1, ".png"), original, originalBytes.size()));
  EXPECT_EQ(WithoutTime(lines[1]), Entry(Archive(2, ".bmp"), WatchedFile(), browser.bytes.size()));
}

// Without any source folder the program shows its start-up error and ends
// (E2e_CaptureSpine.MissingBrowserFolderShowsTheErrorAndEndsTheProgram, which
// takes the prefix's Themes folder away); one source's folder is enough to run.
TEST_F(E2e_Sources, WindowsFolderAloneIsEnoughToRunAndCapture) {
  RemoveTree(FirefoxFolder());
  AppProcess app = tapestra_.Start();
  ASSERT_NE(StartAndWait(app), nullptr) << "no main form; boxes: " << VisibleBoxes(app);
  EXPECT_EQ(VisibleBoxes(app), "(nothing)");
  const Bytes picture = FakeJpeg(9);
  PutFileInOneStep(copy_, picture, NextTime());
  EXPECT_TRUE(Archived(archive_, TodayArchiveName(1, ".jpg"), picture, kSettledCaptureTimeout));
  EXPECT_EQ(VisibleBoxes(app), "(nothing)");
  ASSERT_TRUE(ClosesCleanly(app));
}

TEST_F(E2e_Sources, TheNoticePreviewsAJpegAndAPng) {
  // Only Windows' and Firefox's folders: the program runs without the browser's.
  AppProcess app = tapestra_.Start();
  HWND form = StartAndWait(app);
  ASSERT_NE(form, nullptr) << "no main form; boxes: " << VisibleBoxes(app);

  const struct {
    const char* fixture;
    std::string file;
    const char* extension;
    int tolerance;  // JPEG is lossy; a PNG is exact away from the quadrant borders
  } cases[] = {{"quadrants.jpg", copy_, ".jpg", 24}, {"quadrants.png", firefoxPng_, ".png", 0}};
  int counter = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(form); }, kNoticeHidden)) << "the notice stays";
    const Bytes picture = Fixture(c.fixture);
    PutFileInOneStep(c.file, picture, NextTime());
    ASSERT_TRUE(Archived(archive_, TodayArchiveName(++counter, c.extension), picture, kSettledCaptureTimeout));
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(form) != FALSE; }, kShowTimeout)) << "no notice";
    EXPECT_TRUE(WaitUntil([&] { return PreviewShowsQuadrants(form, c.tolerance); }, kShowTimeout, 50))
        << PreviewShowsQuadrants(form, c.tolerance).message();
  }
  ASSERT_TRUE(ClosesCleanly(app));
}

}  // namespace
}  // namespace e2e
