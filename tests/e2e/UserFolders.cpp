#include "UserFolders.h"

#include <windows.h>
#include <shlobj.h>

#include "Files.h"
#include "HarnessError.h"

namespace e2e {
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

}  // namespace e2e
