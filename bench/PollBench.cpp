#include "bench/PollBench.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/Figures.h"
#include "bench/TestPicture.h"
#include "capture/IEWall.h"
#include "classlib/Handle.h"

namespace bench {
namespace {

// The watched file's name under the application-data folder, spelled out again
// here: the reference must not run through the watcher's own code.
const char kWallFileName[] = "Microsoft\\Internet Explorer\\Internet Explorer 壁紙.bmp";

// The watched path from the shell's application-data folder, in a fixed
// buffer. The shell gives the folder without a trailing backslash.
bool WatchedPath(char (&path)[2 * MAX_PATH]) {
  if (!::SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE)) return false;
  const std::size_t length = std::strlen(path);
  path[length] = '\\';
  std::memcpy(path + length + 1, kWallFileName, sizeof kWallFileName);
  return true;
}

// What a poll that finds no change must ask of the system, and nothing else:
// the folder looked up twice, the directory searched once, the file opened,
// its time read and the file closed.
FILETIME BarePoll() {
  char path[2 * MAX_PATH];
  WIN32_FIND_DATAA entry;
  FILETIME lastWrite{};
  if (!WatchedPath(path)) return lastWrite;
  { FindHandle find(::FindFirstFileA(path, &entry)); }
  if (!WatchedPath(path)) return lastWrite;
  FileHandle file(::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ::GetFileTime(file.get(), nullptr, nullptr, &lastWrite);
  return lastWrite;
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
  std::vector<double> pollUs, bareUs, ratios;
  double pollCpu = 0, bareCpu = 0;
  for (int batch = 0; batch < batches; ++batch) {
    Batch ours, bare;
    if (batch % 2 == 0) {
      ours = TimeBatch(callsPerBatch, poll);
      bare = TimeBatch(callsPerBatch, BarePoll);
    } else {
      bare = TimeBatch(callsPerBatch, BarePoll);
      ours = TimeBatch(callsPerBatch, poll);
    }
    pollUs.push_back(ours.wallMs * 1000 / callsPerBatch);
    bareUs.push_back(bare.wallMs * 1000 / callsPerBatch);
    ratios.push_back(ours.wallMs / bare.wallMs);
    pollCpu += ours.cpuMs;
    bareCpu += bare.cpuMs;
  }
  const int calls = batches * callsPerBatch;
  std::printf(
      "poll     IsUpdated %.1f us vs bare calls %.1f us: ratio %.2f (goal <= 1.1; median of %d batches of %d); "
      "thread CPU %.1f vs %.1f us a call\n",
      Median(pollUs), Median(bareUs), Median(ratios), batches, callsPerBatch, pollCpu * 1000 / calls,
      bareCpu * 1000 / calls);
  std::fflush(stdout);
  ::DeleteFileA(watched.c_str());
}

}  // namespace bench
