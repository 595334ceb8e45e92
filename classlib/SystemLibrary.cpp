#include "classlib/SystemLibrary.h"

#include <string>

namespace {

std::string SystemFolder() {
  char buffer[MAX_PATH + 1] = {};
  const UINT length = ::GetSystemDirectoryA(buffer, sizeof buffer);
  return length != 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

}  // namespace

TSystemLibrary::TSystemLibrary(const char* fileName, LibraryPlace place) {
  if (place == LibraryPlace::Manifest) {
    module_.reset(::LoadLibraryA(fileName));
    return;
  }
  const std::string folder = SystemFolder();
  if (!folder.empty()) module_.reset(::LoadLibraryA((folder + "\\" + fileName).c_str()));
}

const TSystemLibrary& CommonControls() {
  static const TSystemLibrary library("comctl32.dll", LibraryPlace::Manifest);
  return library;
}
