#include "classlib/FileVersion.h"

#include <winternl.h>

#include "classlib/Handle.h"

namespace {

std::uint64_t Join(DWORD high, DWORD low) { return static_cast<std::uint64_t>(high) << 32 | low; }

// The file's index on its volume, from the system's own file query. The
// documented call that tells it (GetFileInformationByHandle) asks the volume
// for its serial number too, which Wine answers in one to sixteen
// milliseconds, where this takes microseconds. The query is looked up rather
// than imported: ntdll is in every process, and the program imports nothing
// beyond the usual system libraries.
std::uint64_t FileIndex(HANDLE file) {
  using Query = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
  static const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
  IO_STATUS_BLOCK status;
  FILE_INTERNAL_INFORMATION information;
  if (!query || query(file, &status, &information, sizeof information, FileInternalInformation) < 0) return 0;
  return static_cast<std::uint64_t>(information.IndexNumber.QuadPart);
}

}  // namespace

FileVersion ReadFileVersion(HANDLE file) {
  FileVersion version;
  version.index = FileIndex(file);
  LARGE_INTEGER size;
  if (::GetFileSizeEx(file, &size)) version.size = static_cast<std::uint64_t>(size.QuadPart);
  FILETIME lastWrite;
  if (::GetFileTime(file, nullptr, nullptr, &lastWrite)) version.time = Join(lastWrite.dwHighDateTime, lastWrite.dwLowDateTime);
  return version;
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
