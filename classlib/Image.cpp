#include "classlib/Image.h"

#include "classlib/Dpi.h"

TImage::TImage(TWinControl& parent, int left, int top, int width, int height, ImageScaling scaling)
    : TGraphicControl(parent), scaling_(scaling) {
  SetBounds(left, top, width, height);
}

void TImage::SetPicture(BitmapHandle picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void TImage::Paint(HDC dc) {
  if (!picture_) return;
  BITMAP info;
  if (!::GetObjectA(picture_.get(), sizeof info, &info)) return;
  MemoryDc source(::CreateCompatibleDC(dc));
  SelectObjectScope selected(source.get(), picture_.get());
  const bool stretch = scaling_ == ImageScaling::Stretch;
  const int width = stretch ? ClientWidth() : Scale(info.bmWidth, Dpi());
  const int height = stretch ? ClientHeight() : Scale(info.bmHeight, Dpi());
  if (width == info.bmWidth && height == info.bmHeight) {
    ::BitBlt(dc, 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
  } else {
    ::SetStretchBltMode(dc, HALFTONE);
    ::StretchBlt(dc, 0, 0, width, height, source.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  }
}
