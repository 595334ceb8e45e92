#include "ArchiveName.h"

#include <windows.h>

#include <cstdio>

namespace testsupport {

std::string TodayArchiveName(int counter, const char* extension) {
  SYSTEMTIME today{};
  ::GetLocalTime(&today);
  char name[32] = {};
  std::snprintf(name, sizeof name, "%02d%02d%02d%02d%s", today.wYear % 100, today.wMonth, today.wDay, counter,
                extension);
  return name;
}

}  // namespace testsupport
