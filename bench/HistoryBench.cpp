#include "bench/HistoryBench.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/BenchFiles.h"
#include "bench/ChildProcess.h"
#include "bench/Figures.h"
#include "bench/JpegCaptureBench.h"
#include "capture/CaptureHistory.h"
#include "capture/History.h"
#include "classlib/Handle.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/UserFolders.h"

namespace bench {
namespace {

constexpr std::uint64_t kJpegBytes = 25000000;
constexpr int kHistoryLines = 100000;
// Of those, every fourth is another picture of the JPEG's size with its
// checksum, and every hundredth a browser capture of that size without one.
constexpr int kSameSizeEvery = 4;
constexpr int kWithoutChecksumEvery = 100;

const char kBrowserFile[] =
    "C:\\Users\\someone\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Internet Explorer 壁紙.bmp";

// A history of years of a slideshow: pictures of many sizes, with their
// checksums and versions, and those of the JPEG's size above. The lines
// without a checksum all name `unchecked`, a file of that size that differs
// from the JPEG early, as two pictures of one size do. Returns the file's size.
std::uint64_t WriteLongHistory(const std::string& path, const std::string& unchecked) {
  FileHandle file(
      ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) FailWithLastError("cannot create " + path);
  std::string text;
  std::uint64_t written = 0;
  const auto flush = [&] {
    DWORD done = 0;
    if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr) || done != text.size()) {
      FailWithLastError("cannot write " + path);
    }
    written += done;
    text.clear();
  };
  for (int line = 0; line < kHistoryLines; ++line) {
    const auto n = static_cast<std::uint64_t>(line);
    HistoryEntry entry{"2025/06/01 12:00:00",
                       "C:\\Users\\someone\\Pictures\\Tapestra\\" + std::to_string(25060100 + line % 100) + ".jpg",
                       "C:\\Users\\someone\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper",
                       100000 + n * 7919 % 20000000,
                       0x9E3779B97F4A7C15ull * (n + 1),
                       SeenFile{true, 0, 133900000000000000ull + n * 10000000}};
    if (line % kWithoutChecksumEvery == 0) {
      entry.archive = unchecked;
      entry.source = kBrowserFile;
      entry.size = kJpegBytes;
      entry.checksum.reset();
    } else if (line % kSameSizeEvery == 0) {
      entry.size = kJpegBytes;
    }
    entry.sourceVersion.size = entry.size;
    text += FormatHistoryLine(entry);
    if (text.size() >= (std::size_t{1} << 20)) flush();
  }
  flush();
  return written;
}

// Inverts one byte of the file, so that each round captures another picture
// and no earlier round's archive is a duplicate of it.
void FlipByte(const std::string& path, std::uint64_t at) {
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER offset;
  offset.QuadPart = static_cast<LONGLONG>(at);
  std::uint8_t byte = 0;
  DWORD done = 0;
  if (!file || !::SetFilePointerEx(file.get(), offset, nullptr, FILE_BEGIN) ||
      !::ReadFile(file.get(), &byte, 1, &done, nullptr) || done != 1) {
    FailWithLastError("cannot read " + path);
  }
  byte ^= 0xFF;
  if (!::SetFilePointerEx(file.get(), offset, nullptr, FILE_BEGIN) || !::WriteFile(file.get(), &byte, 1, &done, nullptr) ||
      done != 1) {
    FailWithLastError("cannot write " + path);
  }
}

}  // namespace

void PrintHistoryFigures(int rounds) {
  testsupport::MakeFolderPath(testsupport::ThemesFolder());
  const std::string source = testsupport::ThemesFolder() + "TranscodedWallpaper";
  WriteTestJpeg(source, kJpegBytes);
  // The lines without a checksum are the browser file's captures, bitmaps, which
  // no JPEG can equal; or, in a history begun before checksums were kept,
  // captures of JPEGs too, the newest two of which the copy's pass compares.
  const struct {
    const char* what;
    const char* unchecked;
  } cases[] = {{"without, bitmaps", "99010101.bmp"}, {"without, JPEGs", "99010101.jpg"}};
  for (const auto& c : cases) {
    const testsupport::TempFolder kept("tapestra-bench-history");
    const testsupport::TempFolder longArchive("tapestra-bench-jpeg");
    const testsupport::TempFolder emptyArchive("tapestra-bench-jpeg");
    const std::string longHistory = kept.Path() + "history.txt";
    const std::string emptyHistory = kept.Path() + "empty.txt";
    const std::string unchecked = kept.Path() + c.unchecked;
    WriteTestJpeg(unchecked, kJpegBytes, 4096);
    const std::uint64_t historyBytes = WriteLongHistory(longHistory, unchecked);

    // A run's first question reads the whole file; the index stays for the run.
    CaptureHistory longRun(longHistory, {kBrowserFile});
    CaptureHistory emptyRun(emptyHistory, {kBrowserFile});
    const std::uint64_t before = PrivateBytes(OwnMemory());
    const Stopwatch reading;
    longRun.Index();
    const double readingMs = reading.Milliseconds();
    const std::uint64_t after = PrivateBytes(OwnMemory());

    // Once each before the clock runs, so the files are in the system's cache for both sides alike.
    ArchiveMilliseconds(source, longArchive.Path(), longRun);
    ArchiveMilliseconds(source, emptyArchive.Path(), emptyRun);
    std::uint64_t flipAt = 1000;
    const SideBySide race = RaceSideBySide(
        rounds, [&] { return ArchiveMilliseconds(source, longArchive.Path(), longRun); },
        [&] { return ArchiveMilliseconds(source, emptyArchive.Path(), emptyRun); },
        [&] {
          testsupport::DeleteFiles(longArchive.Path());
          testsupport::DeleteFiles(emptyArchive.Path());
          ::DeleteFileA(emptyHistory.c_str());
          FlipByte(source, flipAt += 4096);
        });
    std::printf(
        "history  %5.1f MB JPEG, %d lines, %d%% of its size with checksums, %d%% %-16s ArchivePicture %6.1f ms "
        "vs with an empty history %6.1f ms: ratio %.2f (goal <= 1.1; median of %d)\n",
        static_cast<double>(kJpegBytes) / kMegabyte, kHistoryLines, 100 / kSameSizeEvery, 100 / kWithoutChecksumEvery,
        (std::string(c.what) + ":").c_str(), race.oursMs, race.referenceMs, race.ratio, rounds);
    std::printf("history  reading those %d lines (%.1f MB) once a run: %.1f ms; the index keeps +%.1f MB private\n",
                kHistoryLines, static_cast<double>(historyBytes) / kMegabyte, readingMs,
                static_cast<double>(after > before ? after - before : 0) / kMegabyte);
    std::fflush(stdout);
  }
  ::DeleteFileA(source.c_str());
}

}  // namespace bench
