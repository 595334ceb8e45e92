// The colour of one row of the vertical gradient.
#pragma once

#include <cstdint>

// The colour of row `row` (0 to height - 1) of a gradient from `startColor`
// at the top to `endColor` at the bottom, as red | green << 8 | blue << 16.
// Each channel is the low byte of GetRed/GetGreen/GetBlue and moves on its
// own, rounded down between the ends. A gradient of one row (or none) gives
// the start colour.
std::uint32_t GradientRowColor(std::int32_t startColor, std::int32_t endColor, std::int32_t row,
                               std::int32_t height);
