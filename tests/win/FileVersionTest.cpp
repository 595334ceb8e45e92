// Files read beside the programs that write them, on real files under Wine:
// what the sharing lets others do, and how the versions tell what they did.
#include "classlib/FileVersion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "classlib/Exceptions.h"
#include "classlib/FileStream.h"
#include "classlib/Handle.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;
using testsupport::WriteFileBytes;

const std::uint64_t kTime = 0x01DB000000000000ull;

bool Write(HANDLE file, const std::vector<std::uint8_t>& bytes) {
  DWORD written = 0;
  return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

class FileSharingTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  const std::string path_ = folder_.Path() + "TranscodedWallpaper";
  const std::string aside_ = folder_.Path() + "TranscodedWallpaper.old";
  const std::string staged_ = folder_.Path() + "staged";
};

TEST_F(FileSharingTest, ASourceSharingAllLetsOthersRewriteReplaceAndDeleteItAndTheVersionsTellWhatTheyDid) {
  WriteFileBytes(path_, {1, 2, 3});
  testsupport::SetLastWriteTime(path_, kTime);
  {
    TFileSource source(path_, FileSharing::All);
    const FileVersion opened = source.Version();
    EXPECT_EQ(opened, (FileVersion{3, kTime}));
    EXPECT_EQ(ReadFileVersion(path_), opened);

    // Rewritten in place by a writer that lets others read: the open file
    // tells it.
    {
      FileHandle writer(
          ::CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
      ASSERT_TRUE(writer) << ::GetLastError();
      ASSERT_TRUE(Write(writer.get(), {4, 5, 6}));
    }
    const FileVersion rewritten = source.Version();
    EXPECT_EQ(rewritten.size, 3u);
    EXPECT_NE(rewritten.time, kTime);
    EXPECT_EQ(ReadFileVersion(path_), rewritten);

    // Replaced by renames: the open file is the one moved aside, and keeps its
    // version; the path names another.
    WriteFileBytes(staged_, {4, 5, 6});
    testsupport::SetLastWriteTime(staged_, kTime + 1);
    ASSERT_TRUE(::MoveFileExA(path_.c_str(), aside_.c_str(), 0)) << ::GetLastError();
    ASSERT_TRUE(::MoveFileExA(staged_.c_str(), path_.c_str(), 0)) << ::GetLastError();
    EXPECT_EQ(source.Version(), rewritten);
    EXPECT_EQ(ReadFileVersion(path_), (FileVersion{3, kTime + 1}));

    // Deleted while open; the name goes with the last handle.
    EXPECT_TRUE(::DeleteFileA(aside_.c_str())) << ::GetLastError();
  }
  EXPECT_EQ(ReadFileVersion(aside_), std::nullopt);
  EXPECT_EQ(ReadFileVersion(folder_.Path()), std::nullopt) << "a folder";
}

TEST_F(FileSharingTest, ASourceSharingOnlyReadingKeepsWritersOut) {
  WriteFileBytes(path_, {1, 2, 3});
  TFileSource source(path_);
  FileHandle writer(::CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(writer);
  EXPECT_FALSE(::MoveFileExA(path_.c_str(), aside_.c_str(), 0));
}

TEST_F(FileSharingTest, AVersionIsReadOfAFileThatAWriterHoldsSharingNothing) {
  WriteFileBytes(path_, {1, 2, 3, 4});
  FileHandle writer(::CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(writer);
  const std::optional<FileVersion> version = ReadFileVersion(path_);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->size, 4u);
  EXPECT_EQ(*version, ReadFileVersion(writer.get()));
  // Reading it is what a writer that shares nothing refuses.
  EXPECT_THROW(TFileSource(path_, FileSharing::All), EFOpenError);
  EXPECT_EQ(ReadFileVersion(folder_.Path() + "missing"), std::nullopt);
}

}  // namespace
