#include "bench/PollBench.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <stdexcept>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/Figures.h"
#include "bench/TestPicture.h"
#include "capture/FirefoxWall.h"
#include "capture/IEWall.h"
#include "capture/SpotlightWall.h"
#include "capture/WindowsWall.h"
#include "classlib/Handle.h"
#include "support/UserFolders.h"

namespace bench {
namespace {

// The watched files' names under the application-data folder, spelled out
// again here: the reference must not run through the watchers' own code.
const char kWallFileName[] = "Microsoft\\Internet Explorer\\Internet Explorer 壁紙.bmp";
const char kThemesFolder[] = "Microsoft\\Windows\\Themes\\";
const char kFirefoxFolder[] = "Mozilla\\Firefox\\";
const char* const kCopyNames[] = {"TranscodedWallpaper", "Transcoded_000"};
const char* const kFirefoxNames[] = {"Desktop Background.bmp", "Desktop Background.png"};

// A path under the shell's application-data folder, in a fixed buffer; the
// length of the folder part with its backslash, or 0 when the shell gives none.
// The folder is asked of the shell once, as the watchers do; the shell gives it
// without a trailing backslash.
std::size_t AppDataPath(const char* relative, char (&path)[2 * MAX_PATH]) {
  static char folder[MAX_PATH] = {};
  if (!folder[0] && !::SHGetSpecialFolderPathA(nullptr, folder, CSIDL_APPDATA, FALSE)) return 0;
  std::strcpy(path, folder);
  std::size_t length = std::strlen(path);
  path[length++] = '\\';
  std::strcpy(path + length, relative);
  return length + std::strlen(relative);
}

// What a poll that finds no change must ask of the system, and nothing else:
// the file's attributes read, the file opened, its time read and the file
// closed.
FILETIME BarePoll() {
  char path[2 * MAX_PATH];
  FILETIME lastWrite{};
  if (!AppDataPath(kWallFileName, path)) return lastWrite;
  ::GetFileAttributesA(path);
  FileHandle file(::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ::GetFileTime(file.get(), nullptr, nullptr, &lastWrite);
  return lastWrite;
}

// The attributes of each named file in the folder: the file's size and time.
void BareEntries(const char* folder, const char* const* names, std::size_t count, char (&path)[2 * MAX_PATH]) {
  const std::size_t length = AppDataPath(folder, path);
  if (!length) return;
  WIN32_FILE_ATTRIBUTE_DATA entry;
  for (std::size_t i = 0; i < count; ++i) {
    std::strcpy(path + length, names[i]);
    ::GetFileAttributesExA(path, GetFileExInfoStandard, &entry);
  }
}

// What a tick of all the sources that finds no change must ask of the
// system: the browser's poll; for Windows' copies the copies listed and each
// copy's attributes read; for Firefox each file's attributes read; for the
// lock screen's folder one look at its change notification, `change`. The
// number of copies found.
int BareSourcesTick(HANDLE change) {
  if (::WaitForSingleObject(change, 0) != WAIT_TIMEOUT) return -1;
  BarePoll();
  char path[2 * MAX_PATH];
  int copies = 0;
  const std::size_t length = AppDataPath(kThemesFolder, path);
  if (length) {
    std::strcpy(path + length, "Transcoded_*");
    WIN32_FIND_DATAA entry;
    FindHandle find(::FindFirstFileA(path, &entry));
    if (find) {
      do {
        ++copies;
      } while (::FindNextFileA(find.get(), &entry));
    }
  }
  BareEntries(kThemesFolder, kCopyNames, std::size(kCopyNames), path);
  BareEntries(kFirefoxFolder, kFirefoxNames, std::size(kFirefoxNames), path);
  return copies;
}

// Wall-clock time with the thread's CPU time beside it: under Wine the system
// calls are partly served by another process, the Wine server, whose time
// shows only on the clock.
struct Batch {
  double wallMs = 0;
  double cpuMs = 0;
};

double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

template <class Call>
Batch TimeBatch(int calls, Call call) {
  const double cpuStart = ThreadCpuMs();
  const Stopwatch watch;
  for (int i = 0; i < calls; ++i) call();
  return Batch{watch.Milliseconds(), ThreadCpuMs() - cpuStart};
}

// Batches of our calls and of the bare calls, alternating which goes first.
struct Race {
  double oursUs = 0;  // medians, a call
  double bareUs = 0;
  double ratio = 0;
  double oursCpuUs = 0;  // means, a call
  double bareCpuUs = 0;
};

template <class Ours, class Bare>
Race RunRace(int batches, int callsPerBatch, Ours ours, Bare bare) {
  std::vector<double> oursUs, bareUs, ratios;
  double oursCpu = 0, bareCpu = 0;
  for (int batch = 0; batch < batches; ++batch) {
    Batch o, b;
    if (batch % 2 == 0) {
      o = TimeBatch(callsPerBatch, ours);
      b = TimeBatch(callsPerBatch, bare);
    } else {
      b = TimeBatch(callsPerBatch, bare);
      o = TimeBatch(callsPerBatch, ours);
    }
    oursUs.push_back(o.wallMs * 1000 / callsPerBatch);
    bareUs.push_back(b.wallMs * 1000 / callsPerBatch);
    ratios.push_back(o.wallMs / b.wallMs);
    oursCpu += o.cpuMs;
    bareCpu += b.cpuMs;
  }
  const int calls = batches * callsPerBatch;
  return Race{Median(oursUs), Median(bareUs), Median(ratios), oursCpu * 1000 / calls, bareCpu * 1000 / calls};
}

// Races our calls against the bare calls and prints the figures on one line
// that starts with `what`.
template <class Ours, class Bare>
void PrintRace(const char* what, int batches, int callsPerBatch, Ours ours, Bare bare) {
  const Race race = RunRace(batches, callsPerBatch, ours, bare);
  std::printf(
      "%s %.1f us vs bare calls %.1f us: ratio %.2f (goal <= 1.1; median of %d batches of %d); "
      "thread CPU %.1f vs %.1f us a call\n",
      what, race.oursUs, race.bareUs, race.ratio, batches, callsPerBatch, race.oursCpuUs, race.bareCpuUs);
  std::fflush(stdout);
}

SeenFile NeverSeen(const std::string&) { return SeenFile{}; }

}  // namespace

void PrintPollFigures(int batches, int callsPerBatch) {
  const std::string watched = PrepareWatchedFile();
  WriteTestPicture(watched, TestPicture{123, 91, 24});
  TIEWall wall(true, LastWriteTime(watched));
  // Both sides must do the whole of their work: the file is there and unchanged.
  if (wall.IsUpdated()) throw std::runtime_error("the poll saw a change in an unchanged file");
  const FILETIME bareTime = BarePoll();
  const FILETIME age = wall.FileAge();
  if (::CompareFileTime(&age, &bareTime) != 0) {
    throw std::runtime_error("the bare calls did not read the watched file's time");
  }

  const auto poll = [&] {
    if (wall.IsUpdated()) throw std::runtime_error("the poll saw a change in an unchanged file");
  };
  PrintRace("poll     IsUpdated", batches, callsPerBatch, poll, BarePoll);
  ::DeleteFileA(watched.c_str());
}

void PrintSourcesFigures(int batches, int callsPerBatch) {
  const std::string watched = PrepareWatchedFile();
  WriteTestPicture(watched, TestPicture{123, 91, 24});
  testsupport::MakeFolderPath(testsupport::ThemesFolder());
  testsupport::MakeFolderPath(testsupport::FirefoxFolder());
  testsupport::MakeFolderPath(testsupport::SpotlightFolder());
  std::vector<std::string> jpegs;
  for (const char* name : kCopyNames) jpegs.push_back(testsupport::ThemesFolder() + name);
  for (const char* name : kFirefoxNames) jpegs.push_back(testsupport::FirefoxFolder() + name);
  jpegs.push_back(testsupport::SpotlightFolder() + "asset");
  for (const std::string& jpeg : jpegs) WriteTestJpeg(jpeg, 4096);

  TIEWall browser(true, LastWriteTime(watched));
  TWindowsWall windows(NeverSeen);
  TFirefoxWall firefoxWall(NeverSeen);
  TSpotlightWall spotlight(NeverSeen);
  if (!spotlight.Arm()) throw std::runtime_error("the lock screen's folder cannot be watched");
  const ChangeNotification change(::FindFirstChangeNotificationA(
      testsupport::SpotlightFolder().c_str(), FALSE,
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE));
  // The first look finds new files, the second finds them settled and reports
  // them; from then on every tick finds them unchanged, as both sides must.
  // The lock screen's folder is looked at on those two ticks only, once armed.
  for (int tick = 0; tick < 2; ++tick) {
    windows.SettledPictures();
    firefoxWall.SettledFiles();
    spotlight.SettledPictures();
  }
  const auto tick = [&] {
    const bool updated = browser.IsUpdated();
    if (updated || !windows.SettledPictures().empty() || !firefoxWall.SettledFiles().empty() ||
        !spotlight.SettledPictures().empty()) {
      throw std::runtime_error("the tick saw a change in unchanged files");
    }
  };
  tick();
  const auto bare = [&change] { return BareSourcesTick(change.get()); };
  if (bare() != 1) throw std::runtime_error("the bare calls did not find the monitor's copy, or saw a change");

  PrintRace("sources  idle tick of all four", batches, callsPerBatch, tick, bare);
  ::DeleteFileA(watched.c_str());
  for (const std::string& jpeg : jpegs) ::DeleteFileA(jpeg.c_str());
}

}  // namespace bench
