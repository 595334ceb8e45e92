// The main form's settings: read once at start-up, written once at exit.
#include "app/MainForm.h"

#include "capture/PublicFunctions.h"
#include "classlib/ErrorBox.h"
#include "classlib/Exceptions.h"
#include "classlib/FileSystem.h"
#include "classlib/MessageDialog.h"
#include "classlib/PathText.h"

namespace {

const char kSection[] = "General";
// The wallpaper sources to watch, each on or off; an older option.ini has no
// such section, and every source is then watched.
const char kSourcesSection[] = "Sources";
// The version last handled of each file that the Windows and Firefox sources
// watch, under the key the source gives it, as "size,time".
const char kSeenSection[] = "Seen";
// Stands for "no colour stored": outside the 24-bit range.
const std::int32_t kNoColor = 0x1FFFFFF;
const std::int32_t kDefaultGrStart = 0xC08000;
const std::int32_t kDefaultGrEnd = 0xFFFFFF;

}  // namespace

void TfrmMain::LoadSettings() {
  FIniFileName = GetAppDir() + "option.ini";
  FIniFile = std::make_unique<TIniFile>(FIniFileName);

  FFileExists = FIniFile->ReadBool(kSection, "FileExists", false);
  FFileAge.dwLowDateTime = static_cast<DWORD>(FIniFile->ReadInteger(kSection, "FileAgeL", 0));
  FFileAge.dwHighDateTime = static_cast<DWORD>(FIniFile->ReadInteger(kSection, "FileAgeH", 0));
  FGrStart = FIniFile->ReadInteger(kSection, "GrStart", kNoColor);
  FGrEnd = FIniFile->ReadInteger(kSection, "GrEnd", kNoColor);
  FSaveDir = FIniFile->ReadString(kSection, "SaveDir", "");
  FWatchIE = FIniFile->ReadBool(kSourcesSection, "InternetExplorer", true);
  FWatchWindows = FIniFile->ReadBool(kSourcesSection, "Windows", true);
  FWatchFirefox = FIniFile->ReadBool(kSourcesSection, "Firefox", true);

  if (FGrStart == kNoColor) FGrStart = kDefaultGrStart;
  if (FGrEnd == kNoColor) FGrEnd = kDefaultGrEnd;

  // A folder that is no full path would put the archives in the current
  // drive's root or the working folder, System32 when started at sign-in.
  if (IsFullPath(FSaveDir, &IsSystemLeadByte) && DirectoryExists(FSaveDir)) return;
  ResetSaveDir();
}

void TfrmMain::ResetSaveDir() {
  MessageDlg("壁紙保存ディレクトリの設定を初期化します。", TMsgDlgType::mtWarning);
  const std::string documents = GetPersonalDir();
  // Without a documents folder there is no full path to fall back on; the
  // captures refuse an empty folder.
  FSaveDir = documents.empty() ? std::string() : documents + "My Pictures\\";
  if (DirectoryExists(FSaveDir) || ::CreateDirectoryA(FSaveDir.c_str(), nullptr)) return;
  // Start-up goes on: the tray icon's options are the user's way to a folder
  // that works, where ending here would give them the same box at every start.
  // Until then every capture fails with its own box.
  ShowException(EInOutError(static_cast<int>(::GetLastError())));
}

void TfrmMain::SaveSettings() {
  FIniFile->WriteInteger(kSection, "GrStart", FGrStart);
  FIniFile->WriteInteger(kSection, "GrEnd", FGrEnd);
  // Without a watcher (start-up failed before it was made) the stored state is
  // left as it is, so nothing recorded by the last run is lost.
  if (FWall) {
    FIniFile->WriteBool(kSection, "FileExists", FWall->FileSeen());
    const FILETIME age = FWall->FileAge();
    FIniFile->WriteInteger(kSection, "FileAgeL", static_cast<std::int32_t>(age.dwLowDateTime));
    FIniFile->WriteInteger(kSection, "FileAgeH", static_cast<std::int32_t>(age.dwHighDateTime));
  }
  FIniFile->WriteString(kSection, "SaveDir", FSaveDir);
  FIniFile->WriteBool(kSourcesSection, "InternetExplorer", FWatchIE);
  FIniFile->WriteBool(kSourcesSection, "Windows", FWatchWindows);
  FIniFile->WriteBool(kSourcesSection, "Firefox", FWatchFirefox);
  if (FWindowsWall) SaveSeenFiles(FWindowsWall->State());
  if (FFirefoxWall) SaveSeenFiles(FFirefoxWall->State());
}

SeenFile TfrmMain::LoadSeenFile(const std::string& key) const {
  return ParseSeenFile(FIniFile->ReadString(kSeenSection, key, ""));
}

void TfrmMain::SaveSeenFiles(const std::map<std::string, SeenFile>& state) {
  // A file never seen is written only over a stored version, so that an
  // option.ini of a machine without these sources gets no such section.
  for (const auto& [key, seen] : state) {
    if (seen.seen || !FIniFile->ReadString(kSeenSection, key, "").empty()) {
      FIniFile->WriteString(kSeenSection, key, FormatSeenFile(seen));
    }
  }
}
