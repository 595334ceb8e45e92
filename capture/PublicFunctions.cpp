#include "capture/PublicFunctions.h"

#include <windows.h>
#include <shlobj.h>

#include "classlib/FileSystem.h"
#include "classlib/PathText.h"

namespace {

std::string ShellFolder(int csidl, bool create) {
  char buffer[MAX_PATH + 1] = {};
  // An empty base must never stand for a folder: a relative watched path would
  // resolve against the working folder.
  if (!::SHGetSpecialFolderPathA(nullptr, buffer, csidl, create ? TRUE : FALSE) || buffer[0] == '\0') return "";
  std::string path(buffer);
  AppendTrailingBackslash(path, &IsSystemLeadByte);
  return path;
}

// Asked once a run; an empty answer is asked again the next time.
const std::string& KeptShellFolder(int csidl, std::string& kept) {
  if (kept.empty()) kept = ShellFolder(csidl, false);
  return kept;
}

}  // namespace

std::string GetAppDir() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  std::string path = ExtractFilePath(std::string(buffer, length), &IsSystemLeadByte);
  AppendTrailingBackslash(path, &IsSystemLeadByte);
  return path;
}

std::string GetAppDataDir() {
  static std::string folder;
  return KeptShellFolder(CSIDL_APPDATA, folder);
}

std::string GetLocalAppDataDir() {
  static std::string folder;
  return KeptShellFolder(CSIDL_LOCAL_APPDATA, folder);
}

std::string GetPersonalDir() { return ShellFolder(CSIDL_PERSONAL, true); }
