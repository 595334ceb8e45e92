#include "Wallpaper.h"

#include <windows.h>

#include "Wait.h"

#include "support/Files.h"
#include "support/Handle.h"
#include "support/HarnessError.h"
#include "support/UserFolders.h"

namespace e2e {

using namespace testsupport;

namespace {

FILETIME Split(FileTime time) {
  return FILETIME{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
}

FileTime Join(const FILETIME& time) {
  return static_cast<FileTime>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

FileTime Now() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  return Join(now);
}

std::optional<FileTime> LastWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return Join(data.ftLastWriteTime);
}

void SetWallpaper(const std::vector<std::uint8_t>& bytes, FileTime lastWrite) {
  PutFileInOneStep(WatchedFile(), bytes, lastWrite);
}

void PutFileInOneStep(const std::string& target, const std::vector<std::uint8_t>& bytes, FileTime lastWrite) {
  const std::string staging = target.substr(0, target.find_last_of('\\') + 1) + "wallpaper.e2e-staging";
  WriteFileBytes(staging, bytes);
  {
    FileHandle file(::CreateFileA(staging.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    const FILETIME time = Split(lastWrite);
    if (!file || !::SetFileTime(file.get(), nullptr, nullptr, &time)) {
      ThrowLastError("cannot set the time of " + staging);
    }
  }
  // The watcher holds the file for a moment on every poll, sharing nothing.
  const bool moved = WaitUntil(
      [&] { return ::MoveFileExA(staging.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; },
      2000, 20);
  if (!moved) ThrowLastError("cannot put the file in place at " + target);
  if (LastWriteTime(target) != lastWrite) throw HarnessError("the time of " + target + " did not stick");
}

}  // namespace e2e
