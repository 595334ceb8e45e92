// Tapestra as a test meets it: a copy of the executable in a folder of its
// own (option.ini lies beside the executable, so every copy starts with
// settings of its own), started, found on the screen and ended the way a
// user or the system ends it.
#pragma once

#include <windows.h>

#include <string>

#include "AppProcess.h"

#include "support/ArchiveName.h"
#include "support/TempFolder.h"

namespace e2e {

constexpr char kMainFormClass[] = "TfrmMain";
constexpr char kMainFormCaption[] = "frmMain";
constexpr char kApplicationClass[] = "TApplication";
constexpr char kApplicationTitle[] = "Tapestra";

class Installation {
 public:
  // Copies Tapestra.exe from the folder of the test executable, or the program
  // that TAPESTRA_E2E_EXE names (a Windows path).  Throws HarnessError.
  Installation();

  const std::string& Folder() const { return folder_.Path(); }
  std::string IniPath() const { return folder_.Path() + "option.ini"; }
  void WriteIni(const std::string& text) const;
  AppProcess Start() const;

 private:
  testsupport::TempFolder folder_;
  std::string exe_;
};

// The main form, created hidden; nullptr while the program has none.
HWND MainForm(const AppProcess& app);

// Posts WM_CLOSE to the main form, as the system's close command does.
// Throws HarnessError when the program has no main form.
void CloseMainForm(const AppProcess& app);

using testsupport::TodayArchiveName;

// The folder of the test executable, ending in a backslash; throws HarnessError.
std::string TestExecutableFolder();

}  // namespace e2e
