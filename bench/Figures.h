// Figures from repeated measurements: the median of a set of samples, and a
// stopwatch. Runs measured side by side give a ratio per round; the median of
// those ratios is what the benchmarks print, so a round disturbed by other
// work on the machine does not move the figure.
#pragma once

#include <chrono>
#include <vector>

namespace bench {

// The middle sample, or the mean of the two middle ones; 0 for no samples.
double Median(std::vector<double> samples);

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double Milliseconds() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Megabytes of 10^6 bytes, as the goals are stated.
constexpr double kMegabyte = 1e6;

}  // namespace bench
