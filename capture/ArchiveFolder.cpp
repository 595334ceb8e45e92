#include "capture/ArchiveFolder.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "capture/ArchiveName.h"
#include "classlib/Exceptions.h"
#include "classlib/FileSystem.h"
#include "classlib/Handle.h"
#include "classlib/PathText.h"

namespace {

std::string TodayArchiveDate() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  return FormatArchiveDate(now.wYear, now.wMonth, now.wDay);
}

// The names of the entries whose names start with the file-name part of `prefix`,
// in the folder that `prefix` names; none when the folder cannot be read.
std::vector<std::string> NamesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  FindHandle find(::FindFirstFileA((prefix + "*").c_str(), &data));
  if (!find) return names;
  do {
    names.emplace_back(data.cFileName);
  } while (::FindNextFileA(find.get(), &data));
  return names;
}

}  // namespace

std::string WriteNewArchive(const std::string& folder, const std::string& extension,
                            const std::function<bool(TNewFile&)>& write) {
  const std::string date = TodayArchiveDate();
  // Such a folder would put the archive in the current drive's root or the
  // working folder, whichever they are at the time.
  if (!IsFullPath(folder, &IsSystemLeadByte)) throw EFCreateError(ArchiveFileName(folder, date, 1, extension));
  // One listing of the day's names; the creation below still refuses a name that
  // another program takes after it.
  const std::vector<std::string> names = NamesStartingWith(folder + date);
  const std::string prefix = ExtractFileName(folder + date, &IsSystemLeadByte);
  for (std::uint32_t counter = LowestFreeCounter(names, prefix, 1, &IsSystemLeadByte);;
       counter = LowestFreeCounter(names, prefix, counter + 1, &IsSystemLeadByte)) {
    const std::string name = ArchiveFileName(folder, date, counter, extension);
    TNewFile file(name);
    if (file.Result() == TNewFile::Outcome::NameTaken) continue;
    if (file.Result() == TNewFile::Outcome::Failed) throw EFCreateError(name);
    if (!write(file)) return std::string();
    file.Keep();
    return name;
  }
}
