// A child window that fills itself with its colour, draws its graphic children and
// shows its caption centred.
#pragma once

#include <functional>
#include <string>

#include "classlib/Control.h"

struct PanelStyle {
  bool clientEdge = false;       // the sunken client edge
  COLORREF color = CLR_INVALID;  // CLR_INVALID: the system's face colour
  std::string caption;
};

class TPanel : public TWinControl {
 public:
  TPanel(TWinControl& parent, int left, int top, int width, int height, const PanelStyle& style = {});

  std::function<void()> OnClick;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintWindow(HDC dc) override;
};
