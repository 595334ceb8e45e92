#include "UserFolders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "Files.h"
#include "HarnessError.h"

namespace testsupport {
namespace {

std::string SpecialFolder(int csidl) {
  char path[MAX_PATH + 1] = {};
  if (!::SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) {
    throw HarnessError("the shell knows no folder " + std::to_string(csidl));
  }
  return WithBackslash(path);
}

}  // namespace

std::string AppDataFolder() { return SpecialFolder(CSIDL_APPDATA); }

std::string DocumentsFolder() { return SpecialFolder(CSIDL_PERSONAL); }

std::string BrowserFolder() { return AppDataFolder() + "Microsoft\\Internet Explorer\\"; }

std::string WatchedFile() { return BrowserFolder() + "Internet Explorer 壁紙.bmp"; }

std::string MyPicturesFolder() { return DocumentsFolder() + "My Pictures\\"; }

void CreateBrowserFolder() { CreateFolder(BrowserFolder()); }

void RemoveBrowserFolder() { RemoveTree(BrowserFolder()); }

std::vector<std::string> MakeBrowserFolderPath() {
  std::vector<std::string> created;
  for (const std::string& folder : {AppDataFolder() + "Microsoft\\", BrowserFolder()}) {
    if (FolderExists(folder)) continue;
    CreateFolder(folder);
    created.insert(created.begin(), folder);
  }
  return created;
}

BrowserFolderScope::~BrowserFolderScope() {
  try {
    for (const std::string& folder : created_) RemoveTree(folder);
  } catch (const HarnessError&) {
    // A file still held open; the prefix goes with the run anyway.
  }
}

std::string TestUserFolders::Claim() {
  std::vector<std::string> folders{BrowserFolder()};
  if (withMyPictures_) folders.push_back(MyPicturesFolder());
  for (const std::string& folder : folders) {
    if (FolderExists(folder)) {
      return folder + " exists before the test; run the tests in a fresh prefix (scripts/wine-env.sh)";
    }
  }
  claimed_ = true;
  return "";
}

void TestUserFolders::Remove() {
  if (!claimed_) return;
  RemoveBrowserFolder();
  if (withMyPictures_) RemoveTree(MyPicturesFolder());
}

}  // namespace testsupport
