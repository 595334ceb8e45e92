#include "bench/BenchFiles.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "bench/Figures.h"
#include "classlib/Handle.h"
#include "support/UserFolders.h"

namespace bench {

namespace {

// Writes `head`, `fillerBytes` of the test pattern (the byte at `flipAt` of the
// whole file inverted) and `tail` to a new file, one MiB at a time.
void WritePatternFile(const std::string& path, const std::vector<std::uint8_t>& head, std::uint64_t fillerBytes,
                      const std::vector<std::uint8_t>& tail, std::uint64_t flipAt) {
  FileHandle file(
      ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) FailWithLastError("cannot create " + path);
  const auto write = [&](const void* bytes, std::size_t count) {
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes, static_cast<DWORD>(count), &written, nullptr) || written != count) {
      FailWithLastError("cannot write " + path);
    }
  };
  write(head.data(), head.size());
  std::vector<std::uint8_t> chunk(1 << 20);
  for (std::uint64_t at = 0; at < fillerBytes;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), fillerBytes - at));
    FillTestPixels(chunk.data(), n, at);
    const std::uint64_t fileAt = head.size() + at;
    if (flipAt >= fileAt && flipAt - fileAt < n) chunk[static_cast<std::size_t>(flipAt - fileAt)] ^= 0xFF;
    write(chunk.data(), n);
    at += n;
  }
  write(tail.data(), tail.size());
}

}  // namespace

void WriteTestPicture(const std::string& path, const TestPicture& picture) {
  WritePatternFile(path, TestBitmapHeaders(picture), picture.PixelBytes(), {}, UINT64_MAX);
}

void WriteTestJpeg(const std::string& path, std::uint64_t bytes, std::uint64_t flipAt) {
  // SOI, then an APP0 segment of 16 bytes: "JFIF", version 1.1, no units, 1:1, no thumbnail.
  const std::vector<std::uint8_t> head = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                          0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  const std::vector<std::uint8_t> tail = {0xFF, 0xD9};  // EOI
  if (bytes < 64) throw std::runtime_error("a test JPEG needs at least 64 bytes");
  WritePatternFile(path, head, bytes - head.size() - tail.size(), tail, flipAt);
}

std::string PrepareWatchedFile() {
  testsupport::MakeBrowserFolderPath();
  return testsupport::WatchedFile();
}

namespace {

WIN32_FILE_ATTRIBUTE_DATA Attributes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) FailWithLastError("cannot read " + path);
  return data;
}

}  // namespace

double CopyMilliseconds(const std::string& source, const std::string& target) {
  const Stopwatch watch;
  if (!::CopyFileA(source.c_str(), target.c_str(), TRUE)) FailWithLastError("CopyFileA to " + target);
  return watch.Milliseconds();
}

SideBySide RaceSideBySide(int rounds, const std::function<double()>& ours, const std::function<double()>& reference,
                          const std::function<void()>& prepare) {
  std::vector<double> oursMs, referenceMs, ratios;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    double oursRound, referenceRound;
    if (round % 2 == 0) {
      oursRound = ours();
      referenceRound = reference();
    } else {
      referenceRound = reference();
      oursRound = ours();
    }
    oursMs.push_back(oursRound);
    referenceMs.push_back(referenceRound);
    ratios.push_back(oursRound / referenceRound);
  }
  return SideBySide{Median(oursMs), Median(referenceMs), Median(ratios)};
}

SideBySide RaceCopyFileA(int rounds, const std::string& source, const std::string& copy,
                         const std::function<double()>& ours, const std::function<void()>& prepare) {
  return RaceSideBySide(rounds, ours, [&] { return CopyMilliseconds(source, copy); }, prepare);
}

FILETIME LastWriteTime(const std::string& path) { return Attributes(path).ftLastWriteTime; }

std::uint64_t FileBytes(const std::string& path) {
  const WIN32_FILE_ATTRIBUTE_DATA data = Attributes(path);
  return static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

void FailWithLastError(const std::string& what) {
  throw std::runtime_error(what + " (error " + std::to_string(::GetLastError()) + ")");
}

}  // namespace bench
