#include "classlib/Panel.h"

#include <algorithm>
#include <cstdlib>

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
  if (message == WM_SETTEXT) {
    // The caption is drawn by the panel itself: a new one is drawn at once.
    const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
    ::InvalidateRect(Handle(), nullptr, TRUE);
    return result;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}

void TPanel::PaintWindow(HDC dc) {
  PaintGraphics(dc);
  const std::string caption = Caption();
  if (caption.empty()) return;
  RECT client;
  ::GetClientRect(Handle(), &client);
  // A caption wider than the panel (a longer message, or a language's longer
  // words) is drawn whole in a font made smaller to fit, never cut off. It
  // outlives the selection, which puts the first font back before it goes.
  FontHandle smaller;
  SelectObjectScope font(dc, Font());
  const int room = client.right - client.left - 2 * ::GetSystemMetrics(SM_CXEDGE);
  const auto width = [&] {
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    return extent.cx;
  };
  LOGFONTA design{};
  ::GetObjectA(Font(), sizeof design, &design);
  // A font's sizes need not be in proportion to its height (hinting, a face
  // with fixed sizes): each smaller one is measured again, a pixel less each time.
  for (int shown = width(); shown > room && room > 0 && std::abs(design.lfHeight) > 6;) {
    const LONG height = ::MulDiv(std::abs(design.lfHeight), room, shown);
    design.lfHeight = -std::min(height, std::abs(design.lfHeight) - 1);
    design.lfWidth = 0;
    FontHandle next(::CreateFontIndirectA(&design));
    if (!next) break;
    ::SelectObject(dc, next.get());
    smaller = std::move(next);
    shown = width();
  }
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
