#include "classlib/Edit.h"

TEdit::TEdit(TWinControl& parent, int left, int top, int width, int height, const FontDesign& font)
    : TWinControl(parent.Dpi()) {
  SetBounds(left, top, width, height);
  SetFont(font);
  WindowParams params;
  params.className = "EDIT";
  params.systemClass = true;
  params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  params.exStyle = WS_EX_CLIENTEDGE;
  params.parent = parent.Handle();
  CreateHandle(params);
}
