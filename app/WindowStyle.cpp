#include "app/WindowStyle.h"

LONG TWindowStyle::GetStyle() const { return ::GetWindowLongA(FHandle, GWL_STYLE); }

void TWindowStyle::SetStyle(LONG style) const { ::SetWindowLongA(FHandle, GWL_STYLE, style); }

void TWindowStyle::ApplyStyle() const {
  ::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void TWindowStyle::RemoveStyle(LONG bits) const {
  SetStyle(GetStyle() & ~bits);
  ApplyStyle();
}
