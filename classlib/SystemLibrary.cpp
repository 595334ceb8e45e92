#include "classlib/SystemLibrary.h"

#include <string>

namespace {

std::string SystemFolder() {
  char buffer[MAX_PATH + 1] = {};
  const UINT length = ::GetSystemDirectoryA(buffer, sizeof buffer);
  return length != 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

}  // namespace

TSystemLibrary::TSystemLibrary(const char* fileName) {
  const std::string folder = SystemFolder();
  if (!folder.empty()) module_.reset(::LoadLibraryA((folder + "\\" + fileName).c_str()));
}
