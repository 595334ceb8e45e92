// The tray menu's options command: the dialog is filled from the settings held
// here and gives them back only when it is closed with OK. Nothing is checked,
// saved or repainted here; option.ini is written at exit.
#include "app/MainForm.h"
#include "settings/OptionForm.h"

void TfrmMain::mniPreferenceClick() {
  if (!DialogCanOpen(frmOption)) return;
  frmOption->edtSaveDir.SetText(FSaveDir);
  frmOption->pnlGrStart.SetColor(static_cast<COLORREF>(FGrStart));
  frmOption->pnlGrEnd.SetColor(static_cast<COLORREF>(FGrEnd));
  if (frmOption->ShowModal() != TModalResult::mrOk) return;
  FSaveDir = frmOption->edtSaveDir.Text();
  FGrStart = static_cast<std::int32_t>(frmOption->pnlGrStart.Color());
  FGrEnd = static_cast<std::int32_t>(frmOption->pnlGrEnd.Color());
}
