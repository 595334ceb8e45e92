#include "classlib/Label.h"

TLabel::TLabel(TWinControl& parent, int left, int top, int width, int height, std::string caption,
               const LabelStyle& style)
    : TGraphicControl(parent), caption_(std::move(caption)), style_(style) {
  if (!style_.font) style_.font = parent.Font();
  SetBounds(left, top, width, height);
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TLabel::Paint(HDC dc) {
  RECT box{0, 0, ClientWidth(), ClientHeight()};
  if (!style_.transparent) ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
  SelectObjectScope font(dc, style_.font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  const UINT align = style_.alignment == TAlignment::taCenter ? DT_CENTER : DT_LEFT;
  ::DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &box,
              align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}
