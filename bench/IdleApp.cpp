#include "bench/IdleApp.h"

#include <windows.h>

#include <cstdint>

#include "bench/BenchFiles.h"
#include "bench/TestPicture.h"
#include "capture/PublicFunctions.h"

namespace bench {
namespace {

void WriteSetting(const std::string& iniFile, const char* key, const std::string& value) {
  if (!::WritePrivateProfileStringA("General", key, value.c_str(), iniFile.c_str())) {
    FailWithLastError("cannot write " + iniFile);
  }
}

// The halves of a file time as the settings keep them: signed decimal.
std::string Signed(DWORD half) { return std::to_string(static_cast<std::int32_t>(half)); }

}  // namespace

std::string InstallIdleTapestra(const std::string& folder, const std::string& archiveFolder) {
  const std::string exe = folder + "Tapestra.exe";
  const std::string original = GetAppDir() + "Tapestra.exe";
  if (!::CopyFileA(original.c_str(), exe.c_str(), FALSE)) FailWithLastError("cannot copy " + original);

  const std::string watched = PrepareWatchedFile();
  WriteTestPicture(watched, TestPicture{123, 91, 24});
  const FILETIME seen = LastWriteTime(watched);

  const std::string iniFile = folder + "option.ini";
  ::DeleteFileA(iniFile.c_str());
  WriteSetting(iniFile, "FileExists", "1");
  WriteSetting(iniFile, "FileAgeL", Signed(seen.dwLowDateTime));
  WriteSetting(iniFile, "FileAgeH", Signed(seen.dwHighDateTime));
  WriteSetting(iniFile, "SaveDir", archiveFolder);
  return exe;
}

std::string MinimalWindowPath() { return GetAppDir() + "tapestra_minimal_window.exe"; }

}  // namespace bench
