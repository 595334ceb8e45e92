// A picture drawn by its parent: at its own size, or stretched to fill the box
// without keeping its proportions.
#pragma once

#include "classlib/Control.h"

class TImage : public TGraphicControl {
 public:
  TImage(TWinControl& parent, int left, int top, int width, int height, bool stretch);

  // Takes the picture over; an empty handle shows nothing.
  void SetPicture(BitmapHandle picture);
  HBITMAP Picture() const { return picture_.get(); }
  void Paint(HDC dc) override;

 private:
  bool stretch_;
  BitmapHandle picture_;
};
