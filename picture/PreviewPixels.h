// A small picture made for the notice: what a preview reader hands to the
// code that draws it. No platform headers.
#pragma once

#include <cstdint>
#include <vector>

// The pixels of a preview: top-down rows, 4 bytes a pixel (blue, green, red, 0).
struct PreviewPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgrx;
};
