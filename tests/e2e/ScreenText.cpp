#include "ScreenText.h"

namespace e2e {

bool IsText(std::uint32_t c) { return (c >> 16 & 0xFF) < 0x60 && (c >> 8 & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }

int TextPixels(const Picture& screen, const RECT& area) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += IsText(screen.At(x, y));
  }
  return count;
}

::testing::AssertionResult CentredText(const Picture& screen, const RECT& label) {
  int count = 0;
  long long sumX = 0;
  for (int y = label.top; y < label.bottom; ++y) {
    for (int x = label.left; x < label.right; ++x) {
      if (IsText(screen.At(x, y))) {
        ++count;
        sumX += x;
      }
    }
  }
  if (count < 30) return ::testing::AssertionFailure() << "the box holds " << count << " text pixels";
  const double centre = static_cast<double>(sumX) / count;
  const double middle = (label.left + label.right - 1) / 2.0;
  if (centre < middle - 6 || centre > middle + 6) {
    return ::testing::AssertionFailure() << "the text's centre is at x " << centre << ", the box's at " << middle;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
