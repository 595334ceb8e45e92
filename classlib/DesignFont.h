// Fonts as a form design names them: a face, a character height in design pixels
// and a weight. A control keeps the design and draws with the font made of it for
// the resolution it is shown at.
#pragma once

#include <windows.h>

enum class FontWeight { Regular, Bold };

struct FontDesign {
  const char* face = nullptr;  // null: none given (a control then takes its parent's)
  int height = 0;              // character height in design pixels
  FontWeight weight = FontWeight::Regular;
};

FontDesign GetDesignFont(const char* face, int height, FontWeight weight = FontWeight::Regular);

// The font of the design at `dpi`, in the Shift-JIS character set for Japanese. Fonts are
// shared for the whole run: one handle per face, height, weight and resolution.
HFONT FontForDpi(const FontDesign& design, int dpi);
