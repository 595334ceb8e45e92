#include "support/Layout.h"

#include <cstdlib>

#include "support/Handle.h"

namespace testsupport {

namespace {

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT common;
  return ::IntersectRect(&common, &a, &b) != FALSE;
}

bool NearEdge(LONG actual, LONG expected) { return std::labs(actual - expected) <= 1; }

const LayoutParent* FindParent(const std::vector<LayoutParent>& parents, const std::string& name) {
  for (const LayoutParent& parent : parents) {
    if (parent.name == name) return &parent;
  }
  return nullptr;
}

}  // namespace

int ScaledLength(int designPixels, int dpi) { return ::MulDiv(designPixels, dpi, 96); }

RECT ScaledRect(const RECT& design, int dpi) {
  return RECT{ScaledLength(design.left, dpi), ScaledLength(design.top, dpi), ScaledLength(design.right, dpi),
              ScaledLength(design.bottom, dpi)};
}

RECT DesignBox(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

std::string RectText(const RECT& box) {
  return std::to_string(box.left) + "," + std::to_string(box.top) + " " + std::to_string(box.right - box.left) +
         "x" + std::to_string(box.bottom - box.top);
}

std::vector<std::string> LayoutFaults(const std::vector<LayoutPart>& parts, const std::vector<LayoutParent>& parents,
                                      int dpi) {
  std::vector<std::string> faults;
  for (const LayoutPart& part : parts) {
    const RECT expected = ScaledRect(part.design, dpi);
    const bool placed = NearEdge(part.place.left, expected.left) && NearEdge(part.place.top, expected.top);
    const bool sized = part.sizedToText ||
                       (NearEdge(part.place.right, expected.right) && NearEdge(part.place.bottom, expected.bottom));
    if (!placed || !sized) {
      faults.push_back(part.name + " at " + RectText(part.place) + ", not " + RectText(expected));
    }
    const LayoutParent* parent = FindParent(parents, part.parent);
    if (!parent) {
      faults.push_back(part.name + " has no parent called " + part.parent);
    } else if (!Inside(part.place, parent->client) && Inside(part.design, parent->design)) {
      faults.push_back(part.name + " at " + RectText(part.place) + " leaves " + part.parent + "'s " +
                       RectText(parent->client));
    }
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const LayoutPart& a = parts[i];
      const LayoutPart& b = parts[j];
      if (a.parent == b.parent && Overlap(a.place, b.place) && !Overlap(a.design, b.design)) {
        faults.push_back(a.name + " at " + RectText(a.place) + " overlaps " + b.name + " at " + RectText(b.place));
      }
    }
  }
  return faults;
}

std::string Listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

SIZE TextExtent(HFONT font, const std::string& text) {
  const MemoryDc dc(::CreateCompatibleDC(nullptr));
  const SelectObjectScope selected(dc.get(), font);
  SIZE extent{};
  ::GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  return extent;
}

}  // namespace testsupport
