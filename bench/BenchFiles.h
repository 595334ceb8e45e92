// Files for the benchmarks that run under Wine.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "bench/TestPicture.h"

namespace bench {

// Writes a test picture to a new file, one MiB at a time.
void WriteTestPicture(const std::string& path, const TestPicture& picture);

// The browser's wallpaper file: its full path, with the folders that hold it created.
// Temporary folders and the other file helpers are the tests' (tests/support).
std::string PrepareWatchedFile();

FILETIME LastWriteTime(const std::string& path);
std::uint64_t FileBytes(const std::string& path);

// Raises std::runtime_error with the text and the system's last error code.
[[noreturn]] void FailWithLastError(const std::string& what);

}  // namespace bench
