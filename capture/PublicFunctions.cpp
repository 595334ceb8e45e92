#include "capture/PublicFunctions.h"

#include <windows.h>
#include <shlobj.h>

#include "classlib/Handle.h"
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

}  // namespace

bool IsSystemLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

std::string GetAppDir() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  std::string path = ExtractFilePath(std::string(buffer, length), &IsSystemLeadByte);
  AppendTrailingBackslash(path, &IsSystemLeadByte);
  return path;
}

std::string GetAppDataDir() { return ShellFolder(CSIDL_APPDATA, false); }

std::string GetPersonalDir() { return ShellFolder(CSIDL_PERSONAL, true); }

bool FileExists(const std::string& fileName) {
  // A directory search matches wildcards; a name holding one is no file name.
  if (fileName.empty() || fileName.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAA data;
  FindHandle find(::FindFirstFileA(fileName.c_str(), &data));
  return find && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
