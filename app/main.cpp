// Tapestra: keeps every wallpaper the web browser sets. The program lives in the
// notification area and shows a small notice after each capture.
#include <windows.h>

#include "app/DisplayLanguage.h"
#include "app/MainForm.h"
#include "classlib/Application.h"
#include "classlib/Handle.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // One Tapestra per user session: a second copy would archive every wallpaper
  // twice and overwrite the first one's settings at exit. It ends at once.
  KernelObject running(::CreateMutexA(nullptr, FALSE, "Local\\Tapestra.Running"));
  if (::GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  Application->Initialize();
  Application->SetTitle("Tapestra");
  // Before any form: every window takes its texts when it is made.
  ChooseDisplayLanguage();
  // The options dialog and the About box are made when the tray menu first
  // opens them (TfrmMain::DialogCanOpen).
  Application->CreateForm(frmMain);
  Application->SetShowMainForm(false);
  Application->Run();
  return 0;
}
