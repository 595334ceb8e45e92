// The JPEG preview reader alone, natively: megabytes a second of JPEG file made
// into the notice's 123 by 91 preview, against the whole decode of the same
// file by libjpeg-turbo's djpeg, timed around its process (whose start costs
// about a millisecond). Each file is read into memory before the clock starts;
// djpeg reads it from the page cache. scripts/bench.sh makes the files: a
// large baseline JPEG with ImageMagick and its progressive form with jpegtran.
//     tapestra_jpeg_preview_bench FILE... [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "picture/JpegPreview.h"

namespace {

std::vector<std::uint8_t> ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + name);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw std::runtime_error("nothing in " + name);
  return bytes;
}

double ReaderMilliseconds(const std::vector<std::uint8_t>& file) {
  const bench::Stopwatch watch;
  MemorySource source(file);
  const JpegPreview preview = ReadJpegPreview(source, 123, 91);
  const double ms = watch.Milliseconds();
  if (preview.result != JpegPreviewResult::Made) throw std::runtime_error("the reader made no preview");
  return ms;
}

double DjpegMilliseconds(const std::string& name) {
  const std::string command = "djpeg -outfile /dev/null '" + name + "'";
  const bench::Stopwatch watch;
  const int status = std::system(command.c_str());
  const double ms = watch.Milliseconds();
  if (status != 0) throw std::runtime_error("djpeg failed on " + name);
  return ms;
}

void Measure(const std::string& name, int rounds) {
  const std::vector<std::uint8_t> file = ReadWholeFile(name);
  std::vector<double> reader, djpeg, ratios;
  for (int round = 0; round < rounds; ++round) {
    // Alternate which goes first, so that neither always finds the caches warm.
    double r, d;
    if (round % 2 == 0) {
      r = ReaderMilliseconds(file);
      d = DjpegMilliseconds(name);
    } else {
      d = DjpegMilliseconds(name);
      r = ReaderMilliseconds(file);
    }
    reader.push_back(r);
    djpeg.push_back(d);
    ratios.push_back(r / d);
  }
  const double megabytes = static_cast<double>(file.size()) / bench::kMegabyte;
  const std::string base = name.substr(name.find_last_of('/') + 1);
  std::printf("preview  %-22s %5.1f MB: reader %6.1f ms = %5.0f MB/s vs djpeg whole decode %6.1f ms: ratio %.2f "
              "(median of %d)\n",
              base.c_str(), megabytes, bench::Median(reader), megabytes / (bench::Median(reader) / 1000),
              bench::Median(djpeg), bench::Median(ratios), rounds);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  int rounds = 7;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.find_first_not_of("0123456789") == std::string::npos) {
      rounds = std::max(1, std::atoi(arg.c_str()));
    } else {
      files.push_back(arg);
    }
  }
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
  std::printf(
      "preview  (a build with sanitizers or without optimisation: these figures do not stand for the product)\n");
#endif
  try {
    for (const std::string& file : files) Measure(file, rounds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "preview bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
