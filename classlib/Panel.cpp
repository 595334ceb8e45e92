#include "classlib/Panel.h"

TPanel::TPanel(TWinControl& parent, int left, int top, int width, int height, const PanelStyle& style)
    : TWinControl(parent.Dpi()) {
  SetBounds(left, top, width, height);
  SetFont(parent.DesignedFont());
  WindowParams params;
  params.className = "TPanel";
  params.caption = style.caption.c_str();
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  params.exStyle = style.clientEdge ? WS_EX_CLIENTEDGE : 0;
  params.parent = parent.Handle();
  CreateHandle(params);
  if (style.color != CLR_INVALID) SetColor(style.color);
}

LRESULT TPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && OnClick) {
    OnClick();
    return 0;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}

void TPanel::PaintWindow(HDC dc) {
  PaintGraphics(dc);
  const std::string caption = Caption();
  if (caption.empty()) return;
  RECT client;
  ::GetClientRect(Handle(), &client);
  SelectObjectScope font(dc, Font());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
