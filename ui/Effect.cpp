#include "ui/Effect.h"

#include "ui/GradientColor.h"

void DrawGradient(HDC DC, int Left, int Top, int Width, int Height, std::int32_t StartColor,
                  std::int32_t EndColor) {
  for (int row = 0; row < Height; ++row) {
    // GradientRowColor gives red | green << 8 | blue << 16, the layout of a COLORREF.
    const COLORREF color = GradientRowColor(StartColor, EndColor, row, Height);
    for (int column = 0; column < Width; ++column) ::SetPixel(DC, Left + column, Top + row, color);
  }
}
