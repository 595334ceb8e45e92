#include "settings/OptionForm.h"

#include <cstdint>

#include "classlib/Application.h"
#include "classlib/FileSystem.h"
#include "classlib/PathText.h"
#include "classlib/UiText.h"
#include "ui/Effect.h"

TfrmOption* frmOption = nullptr;

namespace {

FormDesign Design() {
  return FormDesign{"TfrmOption", Texts().optionsCaption, TBorderStyle::bsToolWindow, 340, 216, 216, 244};
}

const COLORREF clTeal = RGB(0, 128, 128);
const COLORREF clWhite = RGB(255, 255, 255);

PanelStyle SunkenPanel(COLORREF color, const char* caption) {
  PanelStyle style;
  style.clientEdge = true;
  style.color = color;
  style.caption = caption;
  return style;
}

PanelStyle FlatPanel(const char* caption) {
  PanelStyle style;
  style.caption = caption;
  return style;
}

// The designed box is lower than the font's lines and narrower than the caption
// where the font is wide: the label takes its text's size.
LabelStyle FittedLabel() {
  LabelStyle style;
  style.autoSize = true;
  return style;
}

}  // namespace

TfrmOption::TfrmOption(HWND owner)
    : TForm(Design(), owner),
      pageOption(*this, 8, 8, 201, 191),
      TabSheet1(pageOption, Texts().folderTab),
      Label1(TabSheet1, 8, 16, 91, 12, Texts().saveDirLabel, FittedLabel()),
      edtSaveDir(TabSheet1, 8, 32, 137, 24, GetDesignFont(Texts().fontFace, 16)),
      Button1(TabSheet1, 152, 32, 33, 25, Texts().browseButton),
      TabSheet2(pageOption, Texts().coloursTab),
      pnlGrStart(TabSheet2, 16, 16, 33, 33, SunkenPanel(clTeal, Texts().gradientStart)),
      Panel2(TabSheet2, 16, 48, 33, 41, FlatPanel(Texts().gradientArrow)),
      pnlGrEnd(TabSheet2, 16, 88, 33, 33, SunkenPanel(clWhite, Texts().gradientEnd)),
      Panel4(TabSheet2, 72, 16, 105, 105, SunkenPanel(CLR_INVALID, "")),
      pbPreview(Panel4, 0, 0, 101, 101),
      TabSheet3(pageOption, Texts().watchTab),
      chkWatchIE(TabSheet3, 8, 16, 177, 17, Texts().watchIE),
      // The longer captions take a second line where the font is wide.
      chkWatchWindows(TabSheet3, 8, 36, 177, 30, Texts().watchWindows, CheckBoxCaption::WordWrapped),
      chkWatchFirefox(TabSheet3, 8, 69, 177, 17, Texts().watchFirefox),
      chkWatchSpotlight(TabSheet3, 8, 89, 177, 30, Texts().watchSpotlight, CheckBoxCaption::WordWrapped),
      chkRunAtSignIn(TabSheet3, 8, 126, 177, 30, Texts().runAtSignIn, CheckBoxCaption::WordWrapped),
      Bevel1(*this, 0, 206, 217, 9),
      btnOK(*this, 112, 214, 97, 25, Texts().okButton, ButtonKind::Default),
      btnCancel(*this, 7, 214, 97, 25, Texts().cancelButton) {
  pbPreview.OnPaint = [this](HDC dc) { pbPreviewPaint(dc); };
  Button1.OnClick = [this] { Button1Click(); };
  pnlGrStart.OnClick = [this] { pnlGrClick(pnlGrStart); };
  pnlGrEnd.OnClick = [this] { pnlGrClick(pnlGrEnd); };
  btnOK.OnClick = [this] { btnOKClick(); };
  btnCancel.OnClick = [this] { btnCancelClick(); };
  SetDefaultButton(btnOK.Id());
}

void TfrmOption::pbPreviewPaint(HDC dc) {
  // The panels' values go over as they are, system colour codes included.
  DrawGradient(dc, 0, 0, pbPreview.ClientWidth(), pbPreview.ClientHeight(),
               static_cast<std::int32_t>(pnlGrStart.Color()), static_cast<std::int32_t>(pnlGrEnd.Color()));
}

void TfrmOption::Button1Click() {
  if (dlgSelectDir.Execute()) edtSaveDir.SetText(dlgSelectDir.Directory());
}

void TfrmOption::pnlGrClick(TPanel& Sender) {
  // The chooser starts from its own last confirmed colour, not the panel's.
  if (!dlgSelectColor.Execute(Handle())) return;
  Sender.SetColor(dlgSelectColor.Color());
  pbPreview.PaintNow();
}

void TfrmOption::btnOKClick() {
  // Taken as it is, an empty or relative folder would put the archives in the
  // current drive's root or the working folder (System32 when Tapestra starts
  // at sign-in). The user is told why and put back in the field.
  if (!IsFullPath(edtSaveDir.Text(), &IsSystemLeadByte)) {
    ::MessageBoxA(Handle(), Texts().saveDirNotFullPath, Application->Title().c_str(),
                  MB_OK | MB_ICONWARNING);
    pageOption.SetActivePageIndex(0);
    edtSaveDir.SetFocus();
    edtSaveDir.SelectAll();
    return;
  }
  SetModalResult(TModalResult::mrOk);
}

void TfrmOption::btnCancelClick() { SetModalResult(TModalResult::mrCancel); }
