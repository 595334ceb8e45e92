#include "app/MainForm.h"

#include "app/AutoHide.h"
#include "app/WindowStyle.h"
#include "classlib/Application.h"
#include "classlib/MessageDialog.h"
#include "classlib/SmallIcon.h"
#include "resources/resource.h"

TfrmMain* frmMain = nullptr;

// The form's icon, which the tray shows, at the size the system asks for.
TfrmMain::TfrmMain(HWND owner)
    : TNotice(owner),
      timMain([this] { timMainTimer(); }),
      formIcon_(LoadSmallIcon(::GetModuleHandleA(nullptr), IDI_FORMICON)) {
  SetIcon(formIcon_.get());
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
  const SeenLoader load = [this](const std::string& key) { return LoadSeenFile(key); };
  FWindowsWall = std::make_unique<TWindowsWall>(load);
  FFirefoxWall = std::make_unique<TFirefoxWall>(load);
  if (!AnySourceAvailable()) {
    MessageDlg("この環境では、このソフトをご使用いただけません。\r\n\r\n詳細：IEのAppDataが見つかりません。",
               TMsgDlgType::mtError);
    Application->Terminate();
  }
  TWindowStyle(Handle()).RemoveStyle(WS_CAPTION);
  timMain.SetEnabled(true);
}

bool TfrmMain::AnySourceAvailable() const {
  return (FWatchIE && FWall->IsAvailable()) || (FWatchWindows && FWindowsWall->IsAvailable()) ||
         (FWatchFirefox && FFirefoxWall->IsAvailable());
}

void TfrmMain::timMainTimer() {
  CaptureBrowserFile();
  CaptureSettledPictures();
  if (AdvanceAutoHide(FTickCount)) Hide();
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
  return TNotice::WndProc(message, wParam, lParam);
}
