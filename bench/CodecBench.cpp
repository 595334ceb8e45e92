// The bitmap codec alone, natively: megabytes a second through the codec (the
// headers read and checked, the pixel data passed through its chunk buffer)
// against memcpy of the same bytes, for a 24-bit and a 32-bit picture held in
// memory. Both buffers are touched before the clock starts, so page faults
// count for neither side.
//     tapestra_codec_bench [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/Figures.h"
#include "bench/TestPicture.h"
#include "picture/BitmapCodec.h"

namespace {

class MemorySink : public ByteSink {
 public:
  explicit MemorySink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void Write(const void* buffer, std::size_t count) override {
    if (count > bytes_.size() - at_) throw std::runtime_error("the codec wrote more than the file holds");
    std::memcpy(bytes_.data() + at_, buffer, count);
    at_ += count;
  }
  std::size_t Written() const { return at_; }

 private:
  std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> WholeFile(const bench::TestPicture& picture) {
  std::vector<std::uint8_t> file = bench::TestBitmapHeaders(picture);
  const std::size_t headers = file.size();
  file.resize(static_cast<std::size_t>(picture.FileBytes()));
  bench::FillTestPixels(file.data() + headers, file.size() - headers, 0);
  return file;
}

// One copy through the codec; the copy must be the source byte for byte, as
// it is for a plain 40-byte-header picture.
double CodecMilliseconds(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& copy) {
  const bench::Stopwatch watch;
  MemorySource source(file);
  MemorySink sink(copy);
  const bmp::BitmapHeaders headers = bmp::ReadBitmapHeaders(source);
  bmp::WriteBitmap(headers, source, sink);
  const double ms = watch.Milliseconds();
  if (sink.Written() != file.size() || copy != file) throw std::runtime_error("the codec's copy differs from the file");
  return ms;
}

double MemcpyMilliseconds(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& copy) {
  const bench::Stopwatch watch;
  std::memcpy(copy.data(), file.data(), file.size());
  const double ms = watch.Milliseconds();
  // Read the copy back, so that the copy cannot be left out.
  if (copy[copy.size() / 2] != file[file.size() / 2]) throw std::runtime_error("memcpy failed");
  return ms;
}

void Measure(const bench::TestPicture& picture, int rounds) {
  const std::vector<std::uint8_t> file = WholeFile(picture);
  std::vector<std::uint8_t> copy(file.size(), 1);
  std::vector<double> codec, plain, ratios;
  for (int round = 0; round < rounds; ++round) {
    // Alternate which goes first, so that neither always finds the caches warm.
    double c, m;
    if (round % 2 == 0) {
      c = CodecMilliseconds(file, copy);
      m = MemcpyMilliseconds(file, copy);
    } else {
      m = MemcpyMilliseconds(file, copy);
      c = CodecMilliseconds(file, copy);
    }
    codec.push_back(c);
    plain.push_back(m);
    ratios.push_back(m / c);
  }
  const double megabytes = static_cast<double>(file.size()) / bench::kMegabyte;
  std::printf("codec    %-13s %6.1f MB: codec %6.0f MB/s vs memcpy %6.0f MB/s: ratio %.2f (median of %d)\n",
              picture.Name().c_str(), megabytes, megabytes / (bench::Median(codec) / 1000),
              megabytes / (bench::Median(plain) / 1000), bench::Median(ratios), rounds);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
  std::printf(
      "codec    (a build with sanitizers or without optimisation: these figures do not stand for the product)\n");
#endif
  try {
    Measure(bench::TestPicture{3840, 2160, 24}, rounds);
    Measure(bench::TestPicture{7680, 4320, 32}, rounds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "codec bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
