// A form's layout checked at a resolution: each part at its design scaled by
// dpi/96 (within a pixel, as the rounding of each edge may differ), inside its
// parent's client area and apart from its siblings wherever the design has it
// so. Shared by the Windows tests, which lay the forms out in their own process,
// and the end-to-end tests, which read the program's windows from outside.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// A length in design pixels (96 dots per inch) at `dpi`.
int ScaledLength(int designPixels, int dpi);
RECT ScaledRect(const RECT& design, int dpi);
// A designed place: left, top, width and height.
RECT DesignBox(int left, int top, int width, int height);
// "left,top widthxheight".
std::string RectText(const RECT& box);

// Where one part of a form lies, in its parent's client area, and where the
// design puts it, in design pixels.
struct LayoutPart {
  std::string name;
  std::string parent;
  RECT place;
  RECT design;
  // Sized to its text rather than to its design: only the top-left corner is the design's.
  bool sizedToText = false;
};

// A window that holds parts: its client area, and that area in design pixels.
struct LayoutParent {
  std::string name;
  RECT client;
  RECT design;
};

// What is wrong with a layout at `dpi`, one line for each fault: a part whose
// edge lies more than a pixel off its design scaled; a part that leaves its
// parent's client area where its design lies inside it; two parts of one parent
// that overlap where their designs do not.
std::vector<std::string> LayoutFaults(const std::vector<LayoutPart>& parts, const std::vector<LayoutParent>& parents,
                                      int dpi);
// The faults one to a line, for a failure message.
std::string Listed(const std::vector<std::string>& faults);

// The size of one line of text in a font.
SIZE TextExtent(HFONT font, const std::string& text);

}  // namespace testsupport
