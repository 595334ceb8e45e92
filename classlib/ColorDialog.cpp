#include "classlib/ColorDialog.h"

#include <algorithm>
#include <iterator>

#include <commdlg.h>

#include "classlib/SystemLibrary.h"

namespace {

// The common dialogs are loaded the first time a chooser opens.
const TSystemLibrary& CommonDialogs() {
  static const TSystemLibrary library("comdlg32.dll");
  return library;
}

}  // namespace

TColorDialog::TColorDialog() { std::fill(std::begin(customColors_), std::end(customColors_), RGB(255, 255, 255)); }

bool TColorDialog::Execute(HWND owner) {
  auto* chooseColor = CommonDialogs().Function<BOOL WINAPI(CHOOSECOLORA*)>("ChooseColorA");
  if (!chooseColor) return false;
  CHOOSECOLORA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = owner;
  choice.rgbResult = color_;
  choice.lpCustColors = customColors_;
  choice.Flags = CC_RGBINIT;
  if (!chooseColor(&choice)) return false;
  color_ = choice.rgbResult;
  return true;
}
