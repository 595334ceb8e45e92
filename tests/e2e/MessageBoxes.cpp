#include "MessageBoxes.h"

#include "TopWindows.h"
#include "Wait.h"

namespace e2e {
namespace {

constexpr char kDialogClass[] = "#32770";
constexpr int kMessageTextId = 0xFFFF;

}  // namespace

std::vector<HWND> VisibleMessageBoxes(DWORD processId) {
  std::vector<HWND> boxes;
  for (HWND window : FindTopLevelWindows(processId, kDialogClass)) {
    if (::IsWindowVisible(window)) boxes.push_back(window);
  }
  return boxes;
}

HWND WaitForMessageBox(DWORD processId, const std::string& caption, DWORD timeoutMs) {
  HWND box = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : VisibleMessageBoxes(processId)) {
          if (WindowCaption(window) == caption) {
            box = window;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return box;
}

std::string MessageBoxText(HWND box) {
  char text[4096] = {};
  const UINT length = ::GetDlgItemTextA(box, kMessageTextId, text, sizeof text);
  return std::string(text, length);
}

void PressOk(HWND box) {
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
}

}  // namespace e2e
