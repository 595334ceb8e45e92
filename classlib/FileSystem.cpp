#include "classlib/FileSystem.h"

#include <windows.h>

#include "classlib/Handle.h"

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

bool IsSystemLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }
