#include "classlib/Button.h"

namespace {

// The dialog manager sends IDOK and IDCANCEL for Enter and Escape by itself, so
// our buttons take ids far above them: Escape then reaches no button.
int NextButtonId() {
  static int next = 1000;
  return next++;
}

}  // namespace

TButton::TButton(TWinControl& parent, int left, int top, int width, int height, const std::string& caption,
                 ButtonKind kind)
    : TButton(parent, left, top, width, height, caption,
              static_cast<DWORD>(kind == ButtonKind::Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)) {}

TButton::TButton(TWinControl& parent, int left, int top, int width, int height, const std::string& caption,
                 DWORD kindStyle)
    : TWinControl(parent.Dpi()) {
  SetBounds(left, top, width, height);
  SetFont(parent.DesignedFont());
  WindowParams params;
  params.className = "BUTTON";
  params.systemClass = true;
  params.caption = caption.c_str();
  params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | kindStyle;
  params.parent = parent.Handle();
  params.idOrMenu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextButtonId()));
  CreateHandle(params);
}

int TButton::Id() const { return ::GetDlgCtrlID(Handle()); }

void TButton::Notify(UINT code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}
