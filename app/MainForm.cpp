#include "app/MainForm.h"

#include "app/AutoHide.h"
#include "app/WindowStyle.h"
#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/FileSystem.h"
#include "classlib/MessageDialog.h"
#include "classlib/PathText.h"
#include "classlib/PreviewPicture.h"
#include "resources/resource.h"
#include "ui/Effect.h"

TfrmMain* frmMain = nullptr;

namespace {

const FormDesign kDesign{"TfrmMain", "frmMain", TBorderStyle::bsDialog, 844, 303, 142, 151};

const COLORREF clCream = RGB(255, 251, 240);

PanelStyle BasePanelStyle() {
  PanelStyle style;
  style.clientEdge = true;
  return style;
}

PanelStyle MessagePanelStyle() {
  PanelStyle style;
  style.color = clCream;
  style.caption = "壁紙を保存しました";
  return style;
}

LabelStyle FileNameLabelStyle() {
  LabelStyle style;
  style.font = GetDesignFont(kDesign.fontFace, kDesign.fontHeight, FontWeight::Bold);
  style.alignment = TAlignment::taCenter;
  style.transparent = true;
  return style;
}

// The 16 by 16 icon from the resources; the system keeps one shared copy, so
// it is never destroyed.
HICON FormIcon() {
  return static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_FORMICON), IMAGE_ICON, 16,
                                         16, LR_SHARED));
}

}  // namespace

TfrmMain::TfrmMain()
    : TForm(kDesign),
      pnlBase(*this, 0, 0, 142, 151, BasePanelStyle()),
      pbxBase(pnlBase, 0, 0, 138, 122),
      lblFileName(pnlBase, 0, 104, 138, 17, "02041601.bmp", FileNameLabelStyle()),
      imgPreview(pnlBase, 8, 8, 123, 91, ImageScaling::Stretch),
      pnlMessage(pnlBase, 0, 122, 138, 25, MessagePanelStyle()),
      timMain([this] { timMainTimer(); }) {
  SetIcon(FormIcon());
  pnlBase.SetAlign(TAlign::alClient);
  pbxBase.SetAlign(TAlign::alClient);
  pnlMessage.SetAlign(TAlign::alBottom);
  pbxBase.OnPaint = [this](HDC dc) { pbxBasePaint(dc); };
  BuildTrayMenu();
}

void TfrmMain::FormCreate() {
  LoadSettings();
  StartWatch();
  AddTrayIcon();
  timMainTimer();
}

void TfrmMain::StartWatch() {
  FWall = std::make_unique<TIEWall>(FFileExists, FFileAge);
  if (!FWall->IsAvailable()) {
    MessageDlg("この環境では、このソフトをご使用いただけません。\r\n\r\n詳細：IEのAppDataが見つかりません。",
               TMsgDlgType::mtError);
    Application->Terminate();
  }
  TWindowStyle(Handle()).RemoveStyle(WS_CAPTION);
  timMain.SetEnabled(true);
}

void TfrmMain::timMainTimer() {
  if (FWall->IsUpdated()) {
    AppendTrailingBackslash(FSaveDir, &IsSystemLeadByte);
    const std::string archived = FWall->SaveWall(FSaveDir);
    imgPreview.SetPicture(LoadPreviewPicture(archived, imgPreview.ClientWidth(), imgPreview.ClientHeight()));
    lblFileName.SetCaption(ExtractFileName(archived, &IsSystemLeadByte));
    FTickCount = 0;
    ShowNotice();
  }
  if (AdvanceAutoHide(FTickCount)) Hide();
}

void TfrmMain::ShowNotice() {
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  ::SetWindowPos(Handle(), HWND_TOPMOST, work.right - Scale(151), work.bottom - Scale(161), Scale(150), Scale(160),
                 0);
  Show();
}

void TfrmMain::pbxBasePaint(HDC dc) {
  DrawGradient(dc, 0, 0, pbxBase.ClientWidth(), pbxBase.ClientHeight(), FGrStart, FGrEnd);
}

void TfrmMain::FormDestroy() {
  // The settings before the tray icon: removing the icon waits for the shell,
  // and meanwhile the end of the session may be answered and the process ended.
  SaveSettings();
  DeleteTrayIcon();
}

LRESULT TfrmMain::WMSessionQuery(WPARAM wParam, LPARAM lParam) {
  const LRESULT answer = DefaultHandler(WM_QUERYENDSESSION, wParam, lParam);
  Close();
  return answer;
}

LRESULT TfrmMain::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION) return WMSessionQuery(wParam, lParam);
  if (HandleTrayMessage(message, lParam)) return 0;
  return TForm::WndProc(message, wParam, lParam);
}
