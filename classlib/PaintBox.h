// A windowless area that its owner paints in OnPaint, on every paint of its parent.
#pragma once

#include <functional>

#include "classlib/Control.h"

class TPaintBox : public TGraphicControl {
 public:
  TPaintBox(TWinControl& parent, int left, int top, int width, int height);

  // Paints with the origin at the box's top-left corner.
  std::function<void(HDC dc)> OnPaint;
  void Paint(HDC dc) override;
  // Runs OnPaint at once on the parent's window, outside a paint cycle.
  void PaintNow();
};
