#include "bench/MemoryBench.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/CaptureBench.h"
#include "bench/ChildProcess.h"
#include "bench/Figures.h"
#include "bench/TestPicture.h"
#include "capture/IEWall.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace bench {
namespace {

constexpr DWORD kChildTimeoutMs = 120000;

// The highest private bytes seen while it runs: a thread reads the counter
// every millisecond. The system keeps a true peak only of the working set.
class PrivateBytesSampler {
 public:
  PrivateBytesSampler() : thread_([this] { Sample(); }) {}
  ~PrivateBytesSampler() { Stop(); }
  PrivateBytesSampler(const PrivateBytesSampler&) = delete;
  PrivateBytesSampler& operator=(const PrivateBytesSampler&) = delete;

  std::uint64_t Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return peak_;
  }

 private:
  void Sample() {
    while (!stop_) {
      peak_ = std::max<std::uint64_t>(peak_, PrivateBytes(OwnMemory()));
      ::Sleep(1);
    }
  }

  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> peak_{0};
  std::thread thread_;
};

struct Growth {
  double privateBytes = 0;
  double workingSet = 0;
};

std::string OwnExecutable() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, length);
}

Growth MeasureInChild(const char* what, const std::string& folder, const std::string& resultFile) {
  ::DeleteFileA(resultFile.c_str());
  {
    ChildProcess child(OwnExecutable(), std::string("memory-child ") + what + " " + QuoteArgument(folder) + " " +
                                            QuoteArgument(resultFile));
    const auto code = child.WaitForExit(kChildTimeoutMs);
    if (!code || *code != 0) throw std::runtime_error(std::string("the memory measurement of ") + what + " failed");
  }
  std::ifstream result(resultFile);
  Growth growth;
  if (!(result >> growth.privateBytes >> growth.workingSet)) throw std::runtime_error("no memory figures");
  return growth;
}

}  // namespace

int RunMemoryChild(const std::string& what, const std::string& folder, const std::string& resultFile) {
  const std::string watched = TIEWall(false, FILETIME{}).GetWallFileName();
  const TIEWall wall(true, FILETIME{});
  PrivateBytesSampler sampler;
  const PROCESS_MEMORY_COUNTERS_EX before = OwnMemory();
  if (what == "tick") {
    CaptureTick(wall, folder);
  } else if (what == "copy") {
    if (!::CopyFileA(watched.c_str(), (folder + "copy.bmp").c_str(), TRUE)) FailWithLastError("CopyFileA");
  } else {
    throw std::runtime_error("memory-child: tick or copy, not " + what);
  }
  const std::uint64_t peakPrivate = std::max<std::uint64_t>(sampler.Stop(), PrivateBytes(OwnMemory()));
  const PROCESS_MEMORY_COUNTERS_EX after = OwnMemory();
  // The working set's peak may stem from before the measurement: then the
  // growth printed is an upper bound.
  const auto grown = [](std::uint64_t peak, std::uint64_t base) { return peak > base ? peak - base : 0; };
  std::ofstream result(resultFile);
  result << grown(peakPrivate, PrivateBytes(before)) << ' ' << grown(after.PeakWorkingSetSize, before.WorkingSetSize)
         << '\n';
  return result ? 0 : 1;
}

void PrintMemoryFigures(int rounds) {
  const TestPicture picture{7680, 4320, 32};
  const std::string watched = PrepareWatchedFile();
  WriteTestPicture(watched, picture);
  const testsupport::TempFolder archive("tapestra-bench-memory");
  const testsupport::TempFolder results("tapestra-bench-results");
  const std::string resultFile = results.Path() + "memory.txt";

  std::vector<double> tickPrivate, tickSet, copyPrivate, copySet;
  for (int round = 0; round < rounds; ++round) {
    const Growth tick = MeasureInChild("tick", archive.Path(), resultFile);
    testsupport::DeleteFiles(archive.Path());
    const Growth copy = MeasureInChild("copy", archive.Path(), resultFile);
    testsupport::DeleteFiles(archive.Path());
    tickPrivate.push_back(tick.privateBytes / kMegabyte);
    tickSet.push_back(tick.workingSet / kMegabyte);
    copyPrivate.push_back(copy.privateBytes / kMegabyte);
    copySet.push_back(copy.workingSet / kMegabyte);
  }
  std::printf(
      "memory   %-13s %6.1f MB: tick peak private +%.1f MB, peak working set +%.1f MB vs CopyFileA +%.1f MB, "
      "+%.1f MB (goal <= 16 MB; median of %d)\n",
      picture.Name().c_str(), static_cast<double>(picture.FileBytes()) / kMegabyte, Median(tickPrivate),
      Median(tickSet), Median(copyPrivate), Median(copySet), rounds);
  std::fflush(stdout);
  ::DeleteFileA(watched.c_str());
}

}  // namespace bench
