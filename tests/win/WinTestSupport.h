// Test pictures for the tests that run under Wine; files and folders come from
// the shared test support (tests/support).
#pragma once

#include <cstdint>
#include <vector>

namespace wintest {

// A small uncompressed bitmap: 24 bits per pixel, 40-byte header, distinct pixel bytes.
std::vector<std::uint8_t> SmallBitmap(int width, int height, std::uint8_t seed);

}  // namespace wintest
