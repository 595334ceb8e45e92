#include "classlib/Label.h"

TLabel::TLabel(TWinControl& parent, int left, int top, int width, int height, std::string caption,
               const LabelStyle& style)
    : TGraphicControl(parent), caption_(std::move(caption)), style_(style) {
  if (!style_.font.face) style_.font = parent.DesignedFont();
  SetBounds(left, top, width, height);
  FitToText();
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  FitToText();
  Invalidate();
}

HFONT TLabel::Font() const { return FontForDpi(style_.font, Dpi()); }

void TLabel::DpiChanged() {
  TGraphicControl::DpiChanged();
  FitToText();
}

void TLabel::FitToText() {
  if (!style_.autoSize) return;
  MemoryDc measure(::CreateCompatibleDC(nullptr));
  const SelectObjectScope selected(measure.get(), Font());
  SIZE extent{};
  ::GetTextExtentPoint32A(measure.get(), caption_.c_str(), static_cast<int>(caption_.size()), &extent);
  const RECT& bounds = BoundsRect();
  SetBoundsRect(RECT{bounds.left, bounds.top, bounds.left + extent.cx, bounds.top + extent.cy});
}

void TLabel::Paint(HDC dc) {
  RECT box{0, 0, ClientWidth(), ClientHeight()};
  if (!style_.transparent) ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
  SelectObjectScope font(dc, Font());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  const UINT align = style_.alignment == TAlignment::taCenter ? DT_CENTER : DT_LEFT;
  ::DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &box,
              align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}
