// A check box: the system's "BUTTON" control in its automatic check-box style,
// which ticks and clears itself when the user clicks it or presses the space bar.
#pragma once

#include <string>

#include "classlib/Button.h"

// How the caption is laid out beside the box.
enum class CheckBoxCaption { OneLine, WordWrapped };

class TCheckBox : public TButton {
 public:
  TCheckBox(TWinControl& parent, int left, int top, int width, int height, const std::string& caption,
            CheckBoxCaption layout = CheckBoxCaption::OneLine);

  bool Checked() const;
  void SetChecked(bool checked);

  void DpiChanged() override;

 private:
  // Where the font needs more room than the designed box gives the caption (its
  // lines taller, or a word wider, than the design scaled), the box grows to it
  // from its top-left corner; it never shrinks below the design.
  void FitToText();

  CheckBoxCaption layout_;
};
