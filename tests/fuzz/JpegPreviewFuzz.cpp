// Reads arbitrary bytes as a JPEG file into a preview whose size the input's
// last byte picks (1 to 46 by 1 to 31 pixels: around the picture's own
// size in blocks, as small inputs go). Memory safety under the
// sanitizers (the input is exactly `size` bytes), memory under the allocation
// limit that scripts/fuzz.sh sets for this target, and properties: a Made
// preview holds exactly its pixels, 4 bytes each with the fourth 0, any other
// answer none; and since reading only ever goes forward, the first half of
// the input reads as the whole does up to there: where the half makes a
// preview or declines, the whole does the same, of the same frame (a declined
// frame's header may be cut short in the half, which then gives no size).
#include "picture/JpegPreview.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

JpegPreview Read(const std::uint8_t* data, std::size_t size, int width, int height) {
  MemorySource source(data, size);
  return ReadJpegPreview(source, width, height);
}

void RequireWellFormed(const JpegPreview& preview, int width, int height) {
  if (preview.result != JpegPreviewResult::Made) {
    Require(preview.pixels.width == 0 && preview.pixels.height == 0 && preview.pixels.bgrx.empty());
    return;
  }
  Require(preview.pixels.width == width && preview.pixels.height == height);
  Require(preview.pixels.bgrx.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 3; i < preview.pixels.bgrx.size(); i += 4) Require(preview.pixels.bgrx[i] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t last = size != 0 ? data[size - 1] : 0;
  const int width = 1 + (last & 0x0F) * 3;
  const int height = 1 + (last >> 4) * 2;

  const JpegPreview whole = Read(data, size, width, height);
  RequireWellFormed(whole, width, height);

  const JpegPreview half = Read(data, size / 2, width, height);
  RequireWellFormed(half, width, height);
  if (half.result != JpegPreviewResult::Invalid) {
    Require(whole.result == half.result);
    if (half.result == JpegPreviewResult::Made || half.width != 0) {
      Require(whole.width == half.width && whole.height == half.height);
    }
  }
  return 0;
}
