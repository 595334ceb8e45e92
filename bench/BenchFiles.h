// Files and folders for the benchmarks that run under Wine.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "bench/TestPicture.h"

namespace bench {

// A new empty folder under the system's temporary folder; it is removed, with
// the files in it, when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Ends in a backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Deletes the files (not the folders) in a folder that ends in a backslash.
void DeleteFilesIn(const std::string& folder);

// Writes a test picture to a new file, one MiB at a time.
void WriteTestPicture(const std::string& path, const TestPicture& picture);

// The browser's wallpaper file: its full path, with the folders that hold it created.
std::string PrepareWatchedFile();

FILETIME LastWriteTime(const std::string& path);
std::uint64_t FileBytes(const std::string& path);

// Raises std::runtime_error with the text and the system's last error code.
[[noreturn]] void FailWithLastError(const std::string& what);

}  // namespace bench
