#include "classlib/FileVersion.h"

#include "classlib/Handle.h"

FileVersion ReadFileVersion(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return FileVersion{};
  const auto join = [](DWORD high, DWORD low) { return static_cast<std::uint64_t>(high) << 32 | low; };
  return FileVersion{information.dwVolumeSerialNumber, join(information.nFileIndexHigh, information.nFileIndexLow),
                     join(information.nFileSizeHigh, information.nFileSizeLow),
                     join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime)};
}

std::optional<FileVersion> ReadFileVersion(const std::string& path) {
  // Opening for the attributes alone is never refused for sharing: a file that
  // a writer holds, sharing nothing, still answers.
  FileHandle file(::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  return ReadFileVersion(file.get());
}
