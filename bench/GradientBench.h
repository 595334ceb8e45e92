// Figure 4: one paint of the notice's gradient (138 by 122, one SetPixel a
// pixel) on a window's device context, against one fill of the same rectangle
// with a brush.
#pragma once

namespace bench {

void PrintGradientFigures(int rounds);

}  // namespace bench
