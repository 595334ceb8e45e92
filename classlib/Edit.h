// A one-line text box: the system's "EDIT" control with a sunken edge, in a font
// of its own. Enter is left to the dialog manager, so it presses the form's
// default button.
#pragma once

#include <string>

#include "classlib/Control.h"

class TEdit : public TWinControl {
 public:
  TEdit(TWinControl& parent, int left, int top, int width, int height, const FontDesign& font);

  std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }
  // Selects the whole text, so that typing replaces it.
  void SelectAll() { ::SendMessageA(Handle(), EM_SETSEL, 0, -1); }
};
