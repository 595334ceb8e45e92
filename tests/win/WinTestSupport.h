// Test pictures and exceptions for the tests that run under Wine; files,
// folders and colours come from the shared test support (tests/support).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

// A picture's pixels as 0x00RRGGBB, rows from the top, read back through the
// system (32 bits a pixel); empty when the handle is no picture.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;
  std::uint32_t At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};
Pixels ReadPixels(HBITMAP picture);

// The path of a picture of the Windows tests' fixtures, beside the test program.
std::string Fixture(const char* name);

// Checks a 123 by 91 preview of the quadrant fixtures (red, green, blue and
// white from the top left): the middle of each quadrant and two corners, each
// within `tolerance` of its colour.
void ExpectQuadrantsPreview(HBITMAP picture, int tolerance);

// A small uncompressed bitmap: 24 bits per pixel, 40-byte header, distinct pixel bytes.
std::vector<std::uint8_t> SmallBitmap(int width, int height, std::uint8_t seed);

// The message of the exception of type `E` (one of the program's, with its
// Message()) that `action` raises; "(no exception)" when it raises none. An
// exception of another type goes on to the test, which reports it.
template <class E, class Action>
std::string MessageOfThrown(Action action) {
  try {
    action();
  } catch (const E& error) {
    return error.Message();
  }
  return "(no exception)";
}

}  // namespace wintest
