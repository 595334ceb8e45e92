#include "TempFolder.h"

#include <windows.h>

#include "Files.h"
#include "HarnessError.h"

namespace testsupport {

TempFolder::TempFolder(const std::string& prefix) {
  char temp[MAX_PATH + 1] = {};
  if (!::GetTempPathA(sizeof temp, temp)) ThrowLastError("no temporary folder");
  static unsigned counter = 0;
  const std::string base = WithBackslash(temp) + prefix + "-" + std::to_string(::GetCurrentProcessId()) + "-";
  for (;;) {
    const std::string candidate = base + std::to_string(++counter);
    if (::CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = WithBackslash(candidate);
      return;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) ThrowLastError("cannot create " + candidate);
  }
}

TempFolder::~TempFolder() {
  try {
    RemoveTree(path_);
  } catch (const HarnessError&) {
    // A file still held open by a process that did not end; the prefix goes
    // with the run anyway.
  }
}

}  // namespace testsupport
