#include "classlib/PaintBox.h"

TPaintBox::TPaintBox(TWinControl& parent, int left, int top, int width, int height) : TGraphicControl(parent) {
  SetBounds(left, top, width, height);
}

void TPaintBox::Paint(HDC dc) {
  if (OnPaint) OnPaint(dc);
}

void TPaintBox::PaintNow() {
  const WindowDcScope dc(Parent().Handle());
  PaintOnParent(dc.Dc());
}
