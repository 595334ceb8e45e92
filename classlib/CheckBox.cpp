#include "classlib/CheckBox.h"

#include <algorithm>

#include "classlib/Dpi.h"

TCheckBox::TCheckBox(TWinControl& parent, int left, int top, int width, int height, const std::string& caption,
                     CheckBoxCaption layout)
    : TButton(parent, left, top, width, height, caption,
              static_cast<DWORD>(BS_AUTOCHECKBOX | (layout == CheckBoxCaption::WordWrapped ? BS_MULTILINE : 0))),
      layout_(layout) {
  FitToText();
}

bool TCheckBox::Checked() const { return ::SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  ::SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::DpiChanged() {
  TButton::DpiChanged();
  FitToText();
}

void TCheckBox::FitToText() {
  // The caption starts past the box and a gap of about half a character.
  const int mark = SystemMetric(SM_CXMENUCHECK, Dpi()) + Scale(4, Dpi());
  const std::string caption = Caption();
  MemoryDc measure(::CreateCompatibleDC(nullptr));
  const SelectObjectScope selected(measure.get(), Font());
  RECT text{0, 0, ClientWidth() - mark, 0};
  const UINT lines = layout_ == CheckBoxCaption::WordWrapped ? DT_WORDBREAK : DT_SINGLELINE;
  ::DrawTextA(measure.get(), caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CALCRECT | DT_NOPREFIX | lines);
  const RECT& bounds = BoundsRect();
  const LONG width = std::max(static_cast<LONG>(ClientWidth()), mark + text.right);
  const LONG height = std::max(static_cast<LONG>(ClientHeight()), text.bottom);
  SetBoundsRect(RECT{bounds.left, bounds.top, bounds.left + width, bounds.top + height});
}
