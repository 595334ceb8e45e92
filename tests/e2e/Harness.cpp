#include "Harness.h"

#include "support/Files.h"
#include "support/HarnessError.h"

namespace e2e {

using namespace testsupport;

std::string TestExecutableFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) ThrowLastError("no path of the test executable");
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

namespace {

// The build under test: the one TAPESTRA_E2E_EXE names (a Windows path, such as
// the 32-bit build's), else the one beside the test executable.
std::string ProgramUnderTest() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetEnvironmentVariableA("TAPESTRA_E2E_EXE", path, sizeof path);
  if (length > 0 && length < sizeof path) return std::string(path, length);
  return TestExecutableFolder() + "Tapestra.exe";
}

}  // namespace

Installation::Installation() : exe_(folder_.Path() + "Tapestra.exe") {
  const std::string original = ProgramUnderTest();
  if (!::CopyFileA(original.c_str(), exe_.c_str(), TRUE)) ThrowLastError("cannot copy " + original);
}

void Installation::WriteIni(const std::string& text) const { WriteTextFile(IniPath(), text); }

AppProcess Installation::Start() const { return AppProcess(exe_); }

HWND MainForm(const AppProcess& app) {
  const auto forms = app.Windows(kMainFormClass, kMainFormCaption);
  return forms.empty() ? nullptr : forms.front();
}

void CloseMainForm(const AppProcess& app) {
  HWND form = MainForm(app);
  if (!form) throw HarnessError("Tapestra has no main form to close");
  ::PostMessageA(form, WM_CLOSE, 0, 0);
}

}  // namespace e2e
