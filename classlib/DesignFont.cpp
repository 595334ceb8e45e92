#include "classlib/DesignFont.h"

#include <map>
#include <string>
#include <tuple>

#include "classlib/Dpi.h"
#include "classlib/Handle.h"
#include "classlib/UiText.h"

FontDesign GetDesignFont(const char* face, int height, FontWeight weight) { return FontDesign{face, height, weight}; }

HFONT FontForDpi(const FontDesign& design, int dpi) {
  if (!design.face) return nullptr;
  static std::map<std::tuple<std::string, int, FontWeight, int>, FontHandle> fonts;
  FontHandle& font = fonts[std::make_tuple(std::string(design.face), design.height, design.weight, dpi)];
  if (!font) {
    // A Japanese face asked for in the Japanese character set, as the designs
    // always had it; the English face in whatever set the system has for it.
    const DWORD charset = CurrentUiLanguage() == UiLanguage::Japanese ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    const int thickness = design.weight == FontWeight::Bold ? FW_BOLD : FW_NORMAL;
    font.reset(::CreateFontA(-Scale(design.height, dpi), 0, 0, 0, thickness, FALSE, FALSE, FALSE, charset,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             design.face));
  }
  return font.get();
}
