#include "Files.h"

#include <windows.h>

#include <algorithm>

#include "Handle.h"
#include "HarnessError.h"

namespace testsupport {

std::string WithBackslash(const std::string& path) {
  if (!path.empty()) {
    const char* begin = path.c_str();
    const char* last = ::CharPrevA(begin, begin + path.size());
    if (last + 1 == begin + path.size() && *last == '\\') return path;
  }
  return path + "\\";
}

bool FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD done = 0;
  if (!bytes.empty() &&
      (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) ||
       done != bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowLastError("cannot create " + path);
  DWORD done = 0;
  if (!bytes.empty() &&
      (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) ||
       done != bytes.size())) {
    ThrowLastError("cannot write " + path);
  }
}

void WriteTextFile(const std::string& path, const std::string& text) {
  WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void CreateFolder(const std::string& path) {
  if (!::CreateDirectoryA(path.c_str(), nullptr)) ThrowLastError("cannot create the folder " + path);
}

void RemoveTree(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (!::DeleteFileA(path.c_str())) ThrowLastError("cannot delete " + path);
    return;
  }
  const std::string folder = WithBackslash(path);
  WIN32_FIND_DATAA entry{};
  {
    FindHandle find(::FindFirstFileA((folder + "*").c_str(), &entry));
    if (find) {
      do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") RemoveTree(folder + name);
      } while (::FindNextFileA(find.get(), &entry));
    }
  }
  if (!::RemoveDirectoryA(path.c_str())) ThrowLastError("cannot remove the folder " + path);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry{};
  FindHandle find(::FindFirstFileA((WithBackslash(folder) + pattern).c_str(), &entry));
  if (!find) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(entry.cFileName);
  } while (::FindNextFileA(find.get(), &entry));
  std::sort(names.begin(), names.end());
  return names;
}

void DeleteFiles(const std::string& folder) {
  for (const std::string& name : ListFiles(folder)) {
    const std::string path = WithBackslash(folder) + name;
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
  }
}

void SetLastWriteTime(const std::string& path, std::uint64_t time) {
  FileHandle file(::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const FILETIME value{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
  if (!file || !::SetFileTime(file.get(), nullptr, nullptr, &value)) ThrowLastError("cannot touch " + path);
}

}  // namespace testsupport
