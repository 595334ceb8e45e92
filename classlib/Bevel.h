// An etched line along the top edge of its box, as dialogs separate their
// buttons from the rest. It has no window: its parent draws it.
#pragma once

#include "classlib/Control.h"

class TBevel : public TGraphicControl {
 public:
  TBevel(TWinControl& parent, int left, int top, int width, int height);

  void Paint(HDC dc) override;
};
