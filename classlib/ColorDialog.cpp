#include "classlib/ColorDialog.h"

#include <algorithm>
#include <iterator>

#include <commdlg.h>

TColorDialog::TColorDialog() { std::fill(std::begin(customColors_), std::end(customColors_), RGB(255, 255, 255)); }

bool TColorDialog::Execute(HWND owner) {
  CHOOSECOLORA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = owner;
  choice.rgbResult = color_;
  choice.lpCustColors = customColors_;
  choice.Flags = CC_RGBINIT;
  if (!::ChooseColorA(&choice)) return false;
  color_ = choice.rgbResult;
  return true;
}
