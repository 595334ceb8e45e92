// The tray menu's options command: the dialog is filled from the settings held
// here and gives them back only when it is closed with OK. Nothing is checked,
// saved or repainted here; option.ini is written at exit.
#include "app/MainForm.h"
#include "settings/OptionForm.h"

void TfrmMain::mniPreferenceClick() {
  // The dialog is made after the main form: a box shown by the first poll runs
  // a message loop in which the menu already works, before there is a dialog.
  if (!frmOption) return;
  if (frmOption->Visible()) {
    // Chosen again while the dialog is open (the tray menu stays usable): bring
    // it, or the colour chooser it has open, to the front and leave its values.
    ::SetForegroundWindow(::GetLastActivePopup(frmOption->Handle()));
    return;
  }
  frmOption->edtSaveDir.SetText(FSaveDir);
  frmOption->pnlGrStart.SetColor(static_cast<COLORREF>(FGrStart));
  frmOption->pnlGrEnd.SetColor(static_cast<COLORREF>(FGrEnd));
  if (frmOption->ShowModal() != TModalResult::mrOk) return;
  FSaveDir = frmOption->edtSaveDir.Text();
  FGrStart = static_cast<std::int32_t>(frmOption->pnlGrStart.Color());
  FGrEnd = static_cast<std::int32_t>(frmOption->pnlGrEnd.Color());
}
