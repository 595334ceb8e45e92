#include "ui/VersionForm.h"

#include "classlib/UiText.h"
#include "resources/resource.h"

TfrmVersion* frmVersion = nullptr;

namespace {

FormDesign Design() {
  return FormDesign{"TfrmVersion", Texts().aboutCaption, TBorderStyle::bsToolWindow, 466, 559, 220, 136};
}

PanelStyle SunkenFrame() {
  PanelStyle style;
  style.clientEdge = true;
  return style;
}

// The version label sizes itself to its text, so that no part of the version is
// cut off whatever font the system puts in place of the designed one.
LabelStyle VersionLook() {
  LabelStyle style;
  style.font = GetDesignFont(Texts().fontFace, 16, FontWeight::Bold);
  style.autoSize = true;
  return style;
}

LabelStyle Centred() {
  LabelStyle style;
  style.alignment = TAlignment::taCenter;
  return style;
}

// The picture is part of the program file: 200 by 41 pixels, 24 bits each.
BitmapHandle AboutPicture() {
  return BitmapHandle(static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_ABOUT),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

}  // namespace

TfrmVersion::TfrmVersion(HWND owner)
    : TForm(Design(), owner),
      Panel1(*this, 8, 8, 204, 45, SunkenFrame()),
      Image1(Panel1, 0, 0, 200, 41, ImageScaling::ActualSize),
      Label1(*this, 80, 56, 53, 16, Texts().aboutVersion, VersionLook()),
      // One pixel left of the client area and wider than it: the line spans the window.
      Label2(*this, -1, 80, 226, 16, Texts().aboutCopyright, Centred()),
      Button1(*this, 48, 104, 121, 25, Texts().closeButton, ButtonKind::Default) {
  Image1.SetPicture(AboutPicture());
  Button1.OnClick = [this] { Button1Click(); };
  SetDefaultButton(Button1.Id());
}

void TfrmVersion::Button1Click() { Close(); }
