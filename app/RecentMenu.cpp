#include "app/RecentMenu.h"

#include <vector>

#include "app/RecentCaption.h"
#include "capture/HistoryFile.h"
#include "classlib/FileSystem.h"
#include "classlib/PathText.h"
#include "classlib/ShellSelect.h"

namespace {

constexpr std::size_t kRecentCaptures = 10;

// The history file is text that any program may write: only a file named by a
// full path that exists now is offered, and only selected, never opened.
bool CanSelect(const std::string& archive) { return IsFullPath(archive, &IsSystemLeadByte) && FileExists(archive); }

void SelectArchive(const std::string& archive) {
  // Checked again: the file may have gone while the menu was open.
  if (CanSelect(archive)) SelectInFileManager(archive);
}

}  // namespace

void FillRecentMenu(TPopupMenu& menu, const std::string& historyFile) {
  menu.Clear();
  const std::vector<HistoryEntry> recent = ReadRecentCaptures(historyFile, kRecentCaptures);
  for (const HistoryEntry& entry : recent) {
    const std::string archive = entry.archive;
    const auto select = [archive] { SelectArchive(archive); };
    menu.Add(RecentCaption(archive, entry.time, &IsSystemLeadByte), select, CanSelect(archive));
  }
  menu.SetEnabled(!recent.empty());
}
