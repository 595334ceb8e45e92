// Colours read from the screen or a decoded picture, compared with a margin.
// Header-only.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace testsupport {

// Two colours (0x00RRGGBB or COLORREF, the same either way) differ by at most
// `tolerance` in each channel: a JPEG and a scaled picture blur a little.
inline bool NearColour(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
        tolerance) {
      return false;
    }
  }
  return true;
}

}  // namespace testsupport
