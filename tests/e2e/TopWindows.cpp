#include "TopWindows.h"

namespace e2e {
namespace {

struct Search {
  DWORD processId;
  const char* className;
  const char* caption;
  std::vector<HWND> found;
};

BOOL CALLBACK Visit(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId) return TRUE;
  if (search.className && WindowClass(window) != search.className) return TRUE;
  if (search.caption && WindowCaption(window) != search.caption) return TRUE;
  search.found.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> FindTopLevelWindows(DWORD processId, const char* className, const char* caption) {
  Search search{processId, className, caption, {}};
  ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowClass(HWND window) {
  char name[256] = {};
  const int length = ::GetClassNameA(window, name, sizeof name);
  return std::string(name, length > 0 ? length : 0);
}

std::string WindowCaption(HWND window) {
  char text[1024] = {};
  const int length = ::GetWindowTextA(window, text, sizeof text);
  return std::string(text, length > 0 ? length : 0);
}

}  // namespace e2e
