// Windows bitmap files built from pixels, for wallpapers the tests set and for
// screen pictures they save.  No Win32 here.
#pragma once

#include <cstdint>
#include <vector>

namespace e2e {

// Pixels are 0x00RRGGBB, rows from top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A 24-bit uncompressed bottom-up bitmap file with a 40-byte info header, its
// image size filled in and no colour table.
std::vector<std::uint8_t> EncodeBitmapFile(const Picture& picture);

// The part of `picture` from column `left` and row `top` up to, not
// including, column `right` and row `bottom`, clipped to the picture.
Picture Crop(const Picture& picture, int left, int top, int right, int bottom);

// A picture whose every pixel depends on `seed`, so that two seeds give two
// different wallpapers.
Picture TestPattern(int width, int height, unsigned seed);

}  // namespace e2e
