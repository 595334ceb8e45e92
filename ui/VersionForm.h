// The About dialog: the program's picture, its version, a copyright line and a
// Close button that Enter presses. Created once at start-up and shown modally as
// often as the user asks; it stays where the user last left it.
#pragma once

#include "classlib/Button.h"
#include "classlib/Form.h"
#include "classlib/Image.h"
#include "classlib/Label.h"
#include "classlib/Panel.h"

class TfrmVersion : public TForm {
 public:
  explicit TfrmVersion(HWND owner);

  TPanel Panel1;
  TImage Image1;
  TLabel Label1;
  TLabel Label2;
  TButton Button1;

  void Button1Click();
};

extern TfrmVersion* frmVersion;
