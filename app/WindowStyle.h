// Changes the style bits of one window it does not own.
#pragma once

#include <windows.h>

class TWindowStyle {
 public:
  explicit TWindowStyle(HWND handle) : FHandle(handle) {}

  LONG GetStyle() const;
  void SetStyle(LONG style) const;
  // Lets the frame be recalculated for the new style; place, size and stacking stay.
  void ApplyStyle() const;
  void RemoveStyle(LONG bits) const;

 private:
  HWND FHandle;
};
