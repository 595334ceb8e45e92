#include "ui/ColorElement.h"

// C++ division already truncates toward zero, and neither divisor is -1, so
// INT32_MIN needs no special care.
std::int32_t GetRed(std::int32_t Color) { return Color % 256; }

std::int32_t GetGreen(std::int32_t Color) { return Color / 256 % 256; }

std::int32_t GetBlue(std::int32_t Color) { return Color / 65536 % 256; }
