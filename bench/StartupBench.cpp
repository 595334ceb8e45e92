#include "bench/StartupBench.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/ChildProcess.h"
#include "bench/Figures.h"
#include "bench/IdleApp.h"
#include "support/TempFolder.h"

namespace bench {
namespace {

constexpr DWORD kStartTimeoutMs = 30000;
// Past the first tick of the timer, so that the memory is that of a program
// that has settled into its waiting.
constexpr DWORD kSettleMs = 1500;
constexpr DWORD kExitTimeoutMs = 10000;

struct Start {
  double ms = 0;
  double privateBytes = 0;
  double workingSet = 0;
};

// The first poll runs before the message loop, so the program waits for input
// only once it is done.
Start StartAndMeasure(const std::string& exe, const char* windowClass) {
  const Stopwatch watch;
  ChildProcess child(exe, "");
  if (!child.WaitUntilIdle(kStartTimeoutMs)) throw std::runtime_error(exe + " did not get to its message loop");
  Start start;
  start.ms = watch.Milliseconds();
  ::Sleep(kSettleMs);
  if (child.WaitForExit(0)) throw std::runtime_error(exe + " ended by itself");
  const PROCESS_MEMORY_COUNTERS_EX memory = child.Memory();
  start.privateBytes = static_cast<double>(PrivateBytes(memory));
  start.workingSet = static_cast<double>(memory.WorkingSetSize);
  child.Close(windowClass, kExitTimeoutMs);
  return start;
}

}  // namespace

void PrintStartupFigures(int rounds) {
  const testsupport::TempFolder install("tapestra-bench-startup");
  const testsupport::TempFolder archive("tapestra-bench-archive");
  const std::string tapestra = InstallIdleTapestra(install.Path(), archive.Path());
  const std::string minimal = MinimalWindowPath();

  // Once each before measuring: the first start of a program in a prefix loads
  // the system's libraries from disk.
  StartAndMeasure(tapestra, kTapestraWindowClass);
  StartAndMeasure(minimal, kMinimalWindowClass);

  std::vector<double> ours, reference, timeRatios, memoryRatios, ourPrivate, referencePrivate, ourSet, referenceSet;
  for (int round = 0; round < rounds; ++round) {
    Start t, m;
    if (round % 2 == 0) {
      t = StartAndMeasure(tapestra, kTapestraWindowClass);
      m = StartAndMeasure(minimal, kMinimalWindowClass);
    } else {
      m = StartAndMeasure(minimal, kMinimalWindowClass);
      t = StartAndMeasure(tapestra, kTapestraWindowClass);
    }
    ours.push_back(t.ms);
    reference.push_back(m.ms);
    timeRatios.push_back(t.ms / m.ms);
    ourPrivate.push_back(t.privateBytes / kMegabyte);
    referencePrivate.push_back(m.privateBytes / kMegabyte);
    memoryRatios.push_back(t.privateBytes / m.privateBytes);
    ourSet.push_back(t.workingSet / kMegabyte);
    referenceSet.push_back(m.workingSet / kMegabyte);
  }
  std::printf(
      "startup  to the first poll: Tapestra %.0f ms vs minimal window %.0f ms: ratio %.2f (goal <= 1.5; median of "
      "%d)\n",
      Median(ours), Median(reference), Median(timeRatios), rounds);
  std::printf(
      "idle     private memory: Tapestra %.1f MB vs minimal window %.1f MB: ratio %.2f (goal <= 1.3; median of %d); "
      "working set %.1f vs %.1f MB\n",
      Median(ourPrivate), Median(referencePrivate), Median(memoryRatios), rounds, Median(ourSet), Median(referenceSet));
  std::fflush(stdout);
}

}  // namespace bench
