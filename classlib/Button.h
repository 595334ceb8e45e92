// A push button: the system's "BUTTON" control, which runs OnClick when it is
// pressed (by a click, by the space bar, or by Enter when it is the default button).
#pragma once

#include <functional>
#include <string>

#include "classlib/Control.h"

// A default button is drawn with the heavy frame; the form still has to name it
// as the button that Enter presses.
enum class ButtonKind { Push, Default };

class TButton : public TWinControl {
 public:
  TButton(TWinControl& parent, int left, int top, int width, int height, const std::string& caption,
          ButtonKind kind = ButtonKind::Push);

  // The control id, unique in the program and never IDOK or IDCANCEL.
  int Id() const;

  std::function<void()> OnClick;

 protected:
  // A button of another kind of the same system class (a BS_ style).
  TButton(TWinControl& parent, int left, int top, int width, int height, const std::string& caption, DWORD kindStyle);
  void Notify(UINT code) override;
};
