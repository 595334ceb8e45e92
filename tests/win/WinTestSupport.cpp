#include "WinTestSupport.h"

#include <algorithm>
#include <stdexcept>

#include "classlib/Handle.h"

namespace wintest {

TempFolder::TempFolder() {
  char base[MAX_PATH];
  ::GetTempPathA(sizeof base, base);
  static unsigned serial = 0;
  for (;;) {
    path_ = std::string(base) + "tapestra-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(++serial) + "\\";
    if (::CreateDirectoryA(path_.c_str(), nullptr)) return;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + path_);
  }
}

TempFolder::~TempFolder() { RemoveFolder(path_); }

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file || (!bytes.empty() && !::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                               nullptr))) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  FileHandle file(
      ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<std::uint8_t> bytes(::GetFileSize(file.get(), nullptr));
  DWORD got = 0;
  if (!bytes.empty()) ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  bytes.resize(got);
  return bytes;
}

void SetLastWriteTime(const std::string& path, std::uint64_t time) {
  FileHandle file(::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const FILETIME value{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
  if (!file || !::SetFileTime(file.get(), nullptr, nullptr, &value)) throw std::runtime_error("cannot touch " + path);
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  FindHandle find(::FindFirstFileA((folder + "*").c_str(), &data));
  if (!find) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (::FindNextFileA(find.get(), &data));
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveFolder(const std::string& folder) {
  for (const std::string& name : ListFiles(folder)) {
    ::SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA((folder + name).c_str());
  }
  ::RemoveDirectoryA(folder.c_str());
}

std::vector<std::uint8_t> SmallBitmap(int width, int height, std::uint8_t seed) {
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) * 24 + 31) / 32) * 4;
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> bytes;
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(0x4D42, 2);
  put(54 + imageSize, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(imageSize, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (std::uint32_t i = 0; i < imageSize; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 7));
  return bytes;
}

}  // namespace wintest
