#include "classlib/DesignFont.h"

#include <map>
#include <string>
#include <tuple>

#include "classlib/Dpi.h"
#include "classlib/Handle.h"

FontDesign GetDesignFont(const char* face, int height, FontWeight weight) { return FontDesign{face, height, weight}; }

HFONT FontForDpi(const FontDesign& design, int dpi) {
  if (!design.face) return nullptr;
  static std::map<std::tuple<std::string, int, FontWeight, int>, FontHandle> fonts;
  FontHandle& font = fonts[std::make_tuple(std::string(design.face), design.height, design.weight, dpi)];
  if (!font) {
    const int thickness = design.weight == FontWeight::Bold ? FW_BOLD : FW_NORMAL;
    font.reset(::CreateFontA(-Scale(design.height, dpi), 0, 0, 0, thickness, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             design.face));
  }
  return font.get();
}
