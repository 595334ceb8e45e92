// Files for the benchmarks that run under Wine.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bench/TestPicture.h"

namespace bench {

// Writes a test picture to a new file, one MiB at a time.
void WriteTestPicture(const std::string& path, const TestPicture& picture);

// A file that passes for a JPEG of exactly `bytes` bytes (at least 64): the
// start-of-image marker and a JFIF segment, the test pixel pattern as filler,
// and the end-of-image marker. Nothing decodes it; it is for copies and byte
// comparisons. The filler byte at `flipAt` (counted from the file's start) is
// inverted, so two files of the same size can differ where a test wants them to.
void WriteTestJpeg(const std::string& path, std::uint64_t bytes, std::uint64_t flipAt = UINT64_MAX);

// The browser's wallpaper file: its full path, with the folders that hold it created.
// Temporary folders and the other file helpers are the tests' (tests/support).
std::string PrepareWatchedFile();

// Milliseconds that CopyFileA takes to copy `source` to `target`, a new file:
// the reference the archiving figures are measured against.
double CopyMilliseconds(const std::string& source, const std::string& target);

// Medians of rounds of our measurement against its reference.
struct SideBySide {
  double oursMs = 0;
  double referenceMs = 0;
  double ratio = 0;  // the median of each round's ratio
};

// `rounds` rounds of `ours` side by side with `reference` (each returns its
// milliseconds), alternating which goes first, so that neither always follows
// the other's writes. `prepare` runs before each round.
SideBySide RaceSideBySide(int rounds, const std::function<double()>& ours, const std::function<double()>& reference,
                          const std::function<void()>& prepare);

// The same with a CopyFileA of `source` to `copy` as the reference; `prepare`
// must leave no file at `copy`.
SideBySide RaceCopyFileA(int rounds, const std::string& source, const std::string& copy,
                         const std::function<double()>& ours, const std::function<void()>& prepare);

FILETIME LastWriteTime(const std::string& path);
std::uint64_t FileBytes(const std::string& path);

// Raises std::runtime_error with the text and the system's last error code.
[[noreturn]] void FailWithLastError(const std::string& what);

}  // namespace bench
