// The system's colour chooser. It opens small, without the part where custom
// colours are defined (the user may still open that part), preset with Color.
// The sixteen custom colours belong to the object, so they last as long as it.
#pragma once

#include <windows.h>

class TColorDialog {
 public:
  TColorDialog();

  // Runs the chooser owned by `owner` (disabled while it is open). True when the
  // user confirmed a colour, which Color then holds; on cancel nothing changes.
  bool Execute(HWND owner);

  COLORREF Color() const { return color_; }

 private:
  COLORREF color_ = RGB(0, 0, 0);
  COLORREF customColors_[16];
};
