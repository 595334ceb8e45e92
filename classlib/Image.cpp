#include "classlib/Image.h"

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
  if (scaling_ == ImageScaling::Stretch) {
    ::SetStretchBltMode(dc, HALFTONE);
    ::StretchBlt(dc, 0, 0, ClientWidth(), ClientHeight(), source.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  } else {
    ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY);
  }
}
