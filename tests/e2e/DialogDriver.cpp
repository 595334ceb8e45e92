#include "DialogDriver.h"

#include <commctrl.h>

#include <cstdlib>

#include "ScreenCapture.h"
#include "TopWindows.h"
#include "Wait.h"

#include "support/Files.h"
#include "support/HarnessError.h"
#include "support/Timeouts.h"

namespace e2e {

using namespace testsupport;

namespace {

// The tray icon's callback message, as the shell sends it.
constexpr UINT kTrayMessage = WM_USER + 100;

// The colour chooser's boxes for red, green and blue.
constexpr int kColourBoxes[] = {706, 707, 708};

struct ChildSearch {
  const char* className;
  const char* text;
  std::vector<HWND> found;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM context) {
  auto& search = *reinterpret_cast<ChildSearch*>(context);
  if (WindowClass(child) == search.className && (!search.text || TextOf(child) == search.text)) {
    search.found.push_back(child);
  }
  return TRUE;
}

}  // namespace

HWND VisibleWindow(DWORD processId, const char* className, const char* caption) {
  for (HWND window : FindTopLevelWindows(processId, className, caption)) {
    if (::IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND WaitForVisibleWindow(DWORD processId, const char* className, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = VisibleWindow(processId, className)) != nullptr; }, timeoutMs);
  return found;
}

HWND OpenFromTray(const AppProcess& app, char accessKey, const char* formClass) {
  const auto forms = app.Windows("TfrmMain");
  if (forms.empty()) throw HarnessError("Tapestra has no main form");
  ::PostMessageA(forms.front(), kTrayMessage, 1, WM_RBUTTONDOWN);
  HWND menu = WaitForVisibleWindow(app.Id(), "#32768", kShowTimeout);
  if (!menu) throw HarnessError("the tray menu did not open");
  ::PostMessageA(menu, WM_CHAR, static_cast<WPARAM>(accessKey), 1);
  return WaitForVisibleWindow(app.Id(), formClass, kShowTimeout);
}

std::vector<HWND> Children(HWND parent, const char* className, const char* text) {
  ChildSearch search{className, text, {}};
  ::EnumChildWindows(parent, VisitChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Child(HWND parent, const char* className, const char* text) {
  const auto found = Children(parent, className, text);
  if (found.size() != 1) {
    throw HarnessError(std::to_string(found.size()) + " children of class " + className +
                       (text ? std::string(" with text ") + text : std::string()));
  }
  return found.front();
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  const LRESULT length = ::SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return std::string(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

void SetTextOf(HWND window, const std::string& text) {
  ::SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ClickAt(HWND window, POINT client) {
  const LPARAM point = MAKELPARAM(client.x, client.y);
  ::PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
  ::PostMessageA(window, WM_LBUTTONUP, 0, point);
}

void Click(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  ClickAt(window, POINT{client.right / 2, client.bottom / 2});
}

void PressKey(HWND window, WPARAM key) { ::PostMessageA(window, WM_KEYDOWN, key, 1); }

void PressButton(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

bool Answers(HWND window, DWORD timeoutMs) {
  DWORD_PTR answer = 0;
  return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer) != 0;
}

RECT ClientOnScreen(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

RECT PlaceInParent(HWND child) {
  RECT box{};
  ::GetWindowRect(child, &box);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

void SelectTab(HWND tabControl, int index) {
  const int focused = static_cast<int>(::SendMessageA(tabControl, TCM_GETCURFOCUS, 0, 0));
  const WPARAM key = index > focused ? VK_RIGHT : VK_LEFT;
  for (int step = focused; step != index; step += index > focused ? 1 : -1) PressKey(tabControl, key);
}

HWND WaitForSystemDialog(DWORD processId, DWORD timeoutMs) { return WaitForVisibleWindow(processId, "#32770", timeoutMs); }

std::string ChooserColour(HWND chooser) {
  std::string text;
  for (int box : kColourBoxes) text += (text.empty() ? "" : ",") + TextOf(::GetDlgItem(chooser, box));
  return text;
}

void PressDialogButton(HWND dialog, int id) {
  ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void ChooseColour(HWND chooser, int red, int green, int blue, bool confirm) {
  const int values[] = {red, green, blue};
  for (int i = 0; i < 3; ++i) SetTextOf(::GetDlgItem(chooser, kColourBoxes[i]), std::to_string(values[i]));
  PressDialogButton(chooser, confirm ? IDOK : IDCANCEL);
}

void ChooseTopFolder(HWND browser) {
  PressKey(Child(browser, "SysTreeView32"), VK_HOME);
  PressDialogButton(browser, IDOK);
  WaitUntil([&] { return !::IsWindowVisible(browser); }, kShowTimeout);
}

Picture ScreenArea(const RECT& area) { return Crop(CaptureScreen(), area.left, area.top, area.right, area.bottom); }

bool DocumentationPicturesWanted() {
  const char* folder = std::getenv("TAPESTRA_E2E_PICTURES");
  return folder && *folder;
}

void SaveDocumentationPicture(const std::string& name, HWND window) {
  if (!DocumentationPicturesWanted()) return;
  const char* folder = std::getenv("TAPESTRA_E2E_PICTURES");
  constexpr int kMargin = 16;
  RECT area{};
  ::GetWindowRect(window, &area);
  ::InflateRect(&area, kMargin, kMargin);
  WriteFileBytes(WithBackslash(folder) + name + ".bmp", EncodeBitmapFile(ScreenArea(area)));
}

}  // namespace e2e
