// The options dialog: the archive folder (typed, or chosen with the folder
// browser), the two colours of the notice's gradient with a preview of it, the
// wallpaper sources to watch, and whether Tapestra starts when Windows does.
// The dialog keeps its working values in its controls; the main form fills them
// before every showing and takes them back on OK, which the dialog accepts only
// with a full path for the archive folder.
#pragma once

#include <windows.h>

#include "classlib/Bevel.h"
#include "classlib/Button.h"
#include "classlib/CheckBox.h"
#include "classlib/ColorDialog.h"
#include "classlib/Edit.h"
#include "classlib/Form.h"
#include "classlib/Label.h"
#include "classlib/PageControl.h"
#include "classlib/PaintBox.h"
#include "classlib/Panel.h"
#include "settings/SelectDirDialog.h"

class TfrmOption : public TForm {
 public:
  explicit TfrmOption(HWND owner);

  TPageControl pageOption;
  TTabSheet TabSheet1;
  TLabel Label1;
  TEdit edtSaveDir;
  TButton Button1;
  TTabSheet TabSheet2;
  TPanel pnlGrStart;
  TPanel Panel2;
  TPanel pnlGrEnd;
  TPanel Panel4;
  TPaintBox pbPreview;
  TTabSheet TabSheet3;
  TCheckBox chkWatchIE;
  TCheckBox chkWatchWindows;
  TCheckBox chkWatchFirefox;
  TCheckBox chkWatchSpotlight;
  TCheckBox chkRunAtSignIn;
  TBevel Bevel1;
  TButton btnOK;
  TButton btnCancel;
  TSelectDirDialog dlgSelectDir;
  TColorDialog dlgSelectColor;

  void pbPreviewPaint(HDC dc);
  void Button1Click();
  void pnlGrClick(TPanel& Sender);
  void btnOKClick();
  void btnCancelClick();
};

extern TfrmOption* frmOption;
