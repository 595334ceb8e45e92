// The Windows and Firefox sources against real files and registry values under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "capture/FirefoxWall.h"
#include "capture/PublicFunctions.h"
#include "capture/WindowsWall.h"
#include "classlib/FileSystem.h"
#include "classlib/Handle.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using testsupport::SetLastWriteTime;
using testsupport::WriteFileBytes;

using Bytes = std::vector<std::uint8_t>;

const std::uint64_t kTime = 0x01DB000000000000ull;

Bytes Jpeg(std::uint8_t seed, bool ended = true) {
  Bytes bytes(40, seed);
  const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE0};
  std::copy(std::begin(head), std::end(head), bytes.begin());
  if (ended) {
    bytes[38] = 0xFF;
    bytes[39] = 0xD9;
  }
  return bytes;
}

SeenFile Nothing(const std::string&) { return SeenFile{}; }

// The value Windows writes: a 24-byte header, then the path in UTF-16 with its zero.
void SetCacheValue(const std::string& name, const std::wstring& path) {
  Bytes value(24, 0);
  for (wchar_t unit : path) {
    value.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    value.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  value.insert(value.end(), {0, 0});
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
            ERROR_SUCCESS);
  RegistryKey owned(key);
  ASSERT_EQ(::RegSetValueExA(key, name.c_str(), 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size())),
            ERROR_SUCCESS);
}

void DeleteCacheValue(const std::string& name) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegistryKey owned(key);
  ::RegDeleteValueA(key, name.c_str());
}

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                              &wide[0], static_cast<int>(wide.size()))));
  return wide;
}

// Makes the folders of both sources for the test and removes what it made.
class WatchedSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& folder : folders_) {
      if (::CreateDirectoryA(folder.c_str(), nullptr)) created_.insert(created_.begin(), folder);
    }
  }
  void TearDown() override {
    for (const std::string& file : written_) ::DeleteFileA(file.c_str());
    for (const char* name : {"TranscodedImageCache", "TranscodedImageCache_000", "TranscodedImageCache_001"}) {
      DeleteCacheValue(name);
    }
    for (const std::string& folder : created_) ::RemoveDirectoryA(folder.c_str());
  }
  std::string Put(const std::string& path, const Bytes& bytes, std::uint64_t time) {
    WriteFileBytes(path, bytes);
    SetLastWriteTime(path, time);
    if (std::find(written_.begin(), written_.end(), path) == written_.end()) written_.push_back(path);
    return path;
  }

  const std::string themes_ = GetAppDataDir() + "Microsoft\\Windows\\Themes\\";
  const std::string firefox_ = GetAppDataDir() + "Mozilla\\Firefox\\";
  const std::vector<std::string> folders_{GetAppDataDir() + "Microsoft\\", GetAppDataDir() + "Microsoft\\Windows\\",
                                          themes_, GetAppDataDir() + "Mozilla\\", firefox_};
  std::vector<std::string> created_;
  std::vector<std::string> written_;
  testsupport::TempFolder pictures_;
};

TEST_F(WatchedSourcesTest, WindowsCopiesAreReportedOnceSettledWithTheirOriginals) {
  TWindowsWall wall(&Nothing);
  EXPECT_TRUE(wall.IsAvailable());
  EXPECT_TRUE(wall.SettledPictures().empty());

  const std::string original = Put(pictures_.Path() + "sea \x95\xC7\x8E\x86.jpg", Jpeg(9), kTime);
  SetCacheValue("TranscodedImageCache", Wide(original));
  SetCacheValue("TranscodedImageCache_001", L"C:\\gone\\away.jpg");
  const std::string copy = Put(themes_ + "TranscodedWallpaper", Jpeg(1), kTime);
  const std::string monitor = Put(themes_ + "Transcoded_001", Jpeg(2), kTime);
  Put(themes_ + "Transcoded_old", Jpeg(3), kTime);  // no copy of Windows': not watched

  EXPECT_TRUE(wall.SettledPictures().empty());  // first look: not settled yet
  const std::vector<SettledPicture> settled = wall.SettledPictures();
  ASSERT_EQ(settled.size(), 2u);
  EXPECT_EQ(settled[0].file, copy);
  EXPECT_EQ(settled[0].original, original);
  EXPECT_TRUE(settled[0].originalExists);
  EXPECT_EQ(settled[1].file, monitor);
  EXPECT_EQ(settled[1].original, "C:\\gone\\away.jpg");
  EXPECT_FALSE(settled[1].originalExists);
  EXPECT_TRUE(wall.SettledPictures().empty());  // reported once

  const std::map<std::string, SeenFile> state = wall.State();
  EXPECT_EQ(state.at("Windows.TranscodedWallpaper"), (SeenFile{true, 40, kTime}));
  EXPECT_EQ(state.at("Windows.Transcoded_001"), (SeenFile{true, 40, kTime}));
  EXPECT_EQ(state.count("Windows.Transcoded_old"), 0u);

  // A later run given that state reports nothing for the same files.
  TWindowsWall later([&](const std::string& key) {
    const auto found = state.find(key);
    return found == state.end() ? SeenFile{} : found->second;
  });
  EXPECT_TRUE(later.SettledPictures().empty());
  EXPECT_TRUE(later.SettledPictures().empty());
}

TEST_F(WatchedSourcesTest, AWindowsCopyIsNotReportedWhileItIsWrittenOrEndsEarly) {
  TWindowsWall wall(&Nothing);
  const std::string copy = Put(themes_ + "TranscodedWallpaper", Jpeg(1, false), kTime);
  EXPECT_TRUE(wall.SettledPictures().empty());
  EXPECT_TRUE(wall.SettledPictures().empty());  // steady, but no end marker yet
  {
    FileHandle writer(::CreateFileA(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_TRUE(wall.SettledPictures().empty());  // held open for writing
    EXPECT_TRUE(wall.SettledPictures().empty());
  }
  EXPECT_TRUE(wall.SettledPictures().empty());  // closed: steady from now on
  EXPECT_TRUE(wall.SettledPictures().empty());  // still without its end
  const std::vector<SettledPicture> settled = wall.SettledPictures();
  ASSERT_EQ(settled.size(), 1u);  // stayed so: archived as it is
  EXPECT_EQ(settled[0].original, "");

  // Rewritten with a new time: one tick to see it, one to find it steady.
  Put(copy, Jpeg(2), kTime + 10'000'000);
  EXPECT_TRUE(wall.SettledPictures().empty());
  EXPECT_EQ(wall.SettledPictures().size(), 1u);
  // Emptied: as if absent.
  Put(copy, {}, kTime + 20'000'000);
  EXPECT_TRUE(wall.SettledPictures().empty());
  EXPECT_TRUE(wall.SettledPictures().empty());
}

TEST_F(WatchedSourcesTest, ACacheValueThatIsNoPathGivesNoOriginal) {
  SetCacheValue("TranscodedImageCache_000", L"C:\\\x4E16\x754C.jpg");  // has a form in code page 932
  EXPECT_EQ(ReadTranscodedImageCache("TranscodedImageCache_000"), "C:\\\x90\xA2\x8A\x45.jpg");
  SetCacheValue("TranscodedImageCache_000", L"C:\\\x00E9t\x00E9.jpg");  // has none
  EXPECT_EQ(ReadTranscodedImageCache("TranscodedImageCache_000"), "");
  DeleteCacheValue("TranscodedImageCache_000");
  EXPECT_EQ(ReadTranscodedImageCache("TranscodedImageCache_000"), "");
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  RegistryKey owned(key);
  const char text[] = "C:\\a.jpg";
  ASSERT_EQ(::RegSetValueExA(key, "TranscodedImageCache_000", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             sizeof text),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadTranscodedImageCache("TranscodedImageCache_000"), "");
}

TEST_F(WatchedSourcesTest, FirefoxFilesAreReportedOnceSettled) {
  TFirefoxWall wall(&Nothing);
  EXPECT_TRUE(wall.IsAvailable());
  EXPECT_EQ(wall.WatchedFiles(),
            (std::vector<std::string>{firefox_ + "Desktop Background.bmp", firefox_ + "Desktop Background.png"}));
  const std::string png = Put(firefox_ + "Desktop Background.png", Jpeg(1), kTime);
  EXPECT_TRUE(wall.SettledFiles().empty());
  EXPECT_EQ(wall.SettledFiles(), std::vector<std::string>{png});
  EXPECT_TRUE(wall.SettledFiles().empty());
  EXPECT_EQ(wall.State().at("Firefox.Desktop Background.png"), (SeenFile{true, 40, kTime}));
  EXPECT_EQ(wall.State().at("Firefox.Desktop Background.bmp"), SeenFile{});
}

TEST(WatchedSources_IsAvailable, IsFalseWithoutTheFolder) {
  // Under Wine's fresh prefix Firefox's folder does not exist unless a test makes it.
  const std::string folder = GetAppDataDir() + "Mozilla\\Firefox\\";
  if (DirectoryExists(folder)) GTEST_SKIP() << folder << " exists in this prefix";
  EXPECT_FALSE(TFirefoxWall(&Nothing).IsAvailable());
  EXPECT_TRUE(TFirefoxWall(&Nothing).SettledFiles().empty());
}

}  // namespace
