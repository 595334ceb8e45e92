// Loads arbitrary bytes as a bitmap file. Whatever loads must write; the written
// file must load again to the same picture and write again to the same bytes.
#include "picture/BitmapCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Pictures with more pixel data than this (128 x 128 at 32 bits) are loaded but
// not written: a small input claiming a large picture would spend the run
// zero-filling and comparing bytes that tell nothing new. Every header check,
// the limits included, still runs on every input.
constexpr std::uint64_t kMaxWrittenPixelBytes = std::uint64_t{64} << 10;
// The first write's chunk buffer; the second one's comes from the input.
constexpr std::size_t kFirstChunkBytes = 4096;
// The second write passes the pixel data in at most about this many chunks, so
// that a one-byte chunk over 64 KiB does not make one input cost milliseconds.
constexpr std::uint64_t kMaxChunks = 256;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Holds exactly the bytes the writer announced; writing past them is a failure.
class BufferSink : public ByteSink {
 public:
  explicit BufferSink(std::size_t expected) : bytes(expected) {}
  void Write(const void* buf, std::size_t n) override {
    Require(n <= bytes.size() - used);
    std::memcpy(bytes.data() + used, buf, n);
    used += n;
  }
  std::vector<std::uint8_t> bytes;
  std::size_t used = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource source(data, size);
  bmp::BitmapHeaders first;
  try {
    first = bmp::ReadBitmapHeaders(source);
  } catch (const bmp::BitmapLoadError&) {
    return 0;
  }
  if (first.pixelBytes > kMaxWrittenPixelBytes) return 0;

  // What the writer must produce: the whole input again for a verbatim copy,
  // else the new headers and the pixel data.
  const std::size_t expected = first.form == bmp::BitmapHeaders::Form::Verbatim
                                   ? size
                                   : first.head.size() + static_cast<std::size_t>(first.pixelBytes);
  BufferSink written(expected);
  bmp::WriteBitmap(first, source, written, kFirstChunkBytes);
  Require(written.used == expected);
  if (first.form == bmp::BitmapHeaders::Form::Verbatim) {
    Require(std::memcmp(written.bytes.data(), data, size) == 0);
  }

  // Load what was written (any failure here escapes and is reported) and write it
  // again through a small chunk buffer.
  MemorySource again(written.bytes.data(), written.bytes.size());
  const bmp::BitmapHeaders second = bmp::ReadBitmapHeaders(again);
  Require(second.form == first.form);
  Require(second.picture == first.picture);
  Require(second.pixelOffset == first.pixelOffset);
  const std::size_t chunk = static_cast<std::size_t>(std::max<std::uint64_t>(1 + size % 61, expected / kMaxChunks));
  BufferSink rewritten(expected);
  bmp::WriteBitmap(second, again, rewritten, chunk);
  Require(rewritten.used == expected && rewritten.bytes == written.bytes);
  return 0;
}
