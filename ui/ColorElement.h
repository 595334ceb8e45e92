// Channels of a colour value 0x00BBGGRR. The division truncates toward zero and
// the remainder has the sign of the colour, so a negative colour (a system
// colour code) gives channels between -255 and 0.
#pragma once

#include <cstdint>

std::int32_t GetRed(std::int32_t Color);
std::int32_t GetGreen(std::int32_t Color);
std::int32_t GetBlue(std::int32_t Color);
