// The creation of archive files against the real file system: a folder that is
// no full path is refused, whatever the current folder holds.
#include "capture/ArchiveFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "classlib/Exceptions.h"
#include "support/ArchiveName.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using testsupport::ListFiles;
using testsupport::TempFolder;
using testsupport::TodayArchiveName;
using wintest::MessageOfThrown;

// The process's current folder, set for the length of a scope.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::string& folder) {
    char previous[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryA(sizeof previous, previous);
    previous_ = previous;
    EXPECT_TRUE(::SetCurrentDirectoryA(folder.c_str())) << folder;
  }
  ~CurrentFolderScope() { ::SetCurrentDirectoryA(previous_.c_str()); }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  std::string previous_;
};

bool WriteOneByte(TNewFile& file) {
  file.Write("x", 1);
  return true;
}

TEST(ArchiveFolder_WriteNewArchive, RefusesAFolderThatIsNoFullPathAndWritesNothing) {
  TempFolder temp;
  const std::string sub = temp.Path() + "sub\\";
  testsupport::CreateFolder(sub);
  const CurrentFolderScope current(temp.Path());
  // Each resolves to the current folder or to "sub" in it: the places an
  // archive would land in if the folder were taken as it is.
  const std::string drive = temp.Path().substr(0, 2);
  const std::string rootRelative = temp.Path().substr(2);
  struct Case {
    const char* what;
    std::string folder;
  };
  const Case cases[] = {
      {"empty", ""},
      {"relative", "sub\\"},
      {"relative to the current folder of a drive", drive + "sub\\"},
      {"relative to the current drive's root", rootRelative + "sub\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + (": " + c.folder));
    bool written = false;
    const std::string message = MessageOfThrown<EFCreateError>([&] {
      WriteNewArchive(c.folder, ".bmp", [&](TNewFile& file) {
        written = true;
        return WriteOneByte(file);
      });
    });
    EXPECT_EQ(message, "ファイル " + c.folder + TodayArchiveName(1) + " を作成できません");
    EXPECT_FALSE(written);
    EXPECT_EQ(ListFiles(temp.Path()), std::vector<std::string>{});
    EXPECT_EQ(ListFiles(sub), std::vector<std::string>{});
  }
  // The same folder named in full takes the archive.
  EXPECT_EQ(WriteNewArchive(sub, ".bmp", WriteOneByte), sub + TodayArchiveName(1));
}

}  // namespace
