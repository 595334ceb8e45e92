// The vertical gradient painter: the notice's background and the options
// dialog's preview.
#pragma once

#include <windows.h>

#include <cstdint>

// Fills Width by Height pixels at Left, Top of DC from StartColor in the top row
// to EndColor in the bottom row, one SetPixel per pixel, the colour worked out
// once per row. Nothing is painted when Width or Height is 0 or less; a single
// row has the start colour.
void DrawGradient(HDC DC, int Left, int Top, int Width, int Height, std::int32_t StartColor,
                  std::int32_t EndColor);
