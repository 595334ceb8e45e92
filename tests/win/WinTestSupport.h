// Test pictures for the tests that run under Wine; files and folders come from
// the shared test support (tests/support).
#pragma once

#include <cstdint>
#include <vector>

namespace wintest {

// A small uncompressed bitmap: 24 bits per pixel, 40-byte header, distinct pixel bytes.
std::vector<std::uint8_t> SmallBitmap(int width, int height, std::uint8_t seed);

// Two colours (0x00RRGGBB or COLORREF, the same either way) differ by at most
// `tolerance` in each channel: a JPEG and a scaled picture blur a little.
bool NearColour(std::uint32_t actual, std::uint32_t expected, int tolerance);

}  // namespace wintest
