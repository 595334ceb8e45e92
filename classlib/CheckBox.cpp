#include "classlib/CheckBox.h"

TCheckBox::TCheckBox(TWinControl& parent, int left, int top, int width, int height, const std::string& caption,
                     CheckBoxCaption layout)
    : TButton(parent, left, top, width, height, caption,
              static_cast<DWORD>(BS_AUTOCHECKBOX | (layout == CheckBoxCaption::WordWrapped ? BS_MULTILINE : 0))) {}

bool TCheckBox::Checked() const { return ::SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  ::SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
