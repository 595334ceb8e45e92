#include "classlib/Form.h"

#include <vector>

#include "classlib/Application.h"
#include "classlib/Dpi.h"

namespace {

DWORD FormStyle(TBorderStyle border) {
  return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | (border == TBorderStyle::bsDialog ? DS_MODALFRAME : 0);
}

DWORD FormExStyle(TBorderStyle border) {
  return border == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE : WS_EX_TOOLWINDOW;
}

BOOL CALLBACK TellShowing(HWND window, LPARAM) {
  if (TWinControl* control = TWinControl::FromHandle(window)) control->FormShowing();
  return TRUE;
}

BOOL CALLBACK DisableOther(HWND window, LPARAM context) {
  auto* list = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(context);
  if (window != list->first && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    ::EnableWindow(window, FALSE);
    list->second.push_back(window);
  }
  return TRUE;
}

}  // namespace

TForm::TForm(const FormDesign& design) {
  const DWORD style = FormStyle(design.border);
  const DWORD exStyle = FormExStyle(design.border);
  RECT outer{0, 0, Scale(design.clientWidth), Scale(design.clientHeight)};
  ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  // Designed place and client size; the window gets the outer size.
  TControl::SetBounds(design.left, design.top, design.clientWidth, design.clientHeight);
  SetFont(GetDesignFont(design.fontFace, design.fontHeight));
  WindowParams params;
  params.className = design.className;
  params.caption = design.caption;
  params.style = style;
  params.exStyle = exStyle;
  params.parent = Application->Handle();
  CreateHandle(params);
  ::SetWindowPos(Handle(), nullptr, Scale(design.left), Scale(design.top), outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show() {
  ::EnumChildWindows(Handle(), &TellShowing, 0);
  ::ShowWindow(Handle(), SW_SHOWNORMAL);
  ::BringWindowToTop(Handle());
}

void TForm::Hide() { ::ShowWindow(Handle(), SW_HIDE); }

void TForm::Close() {
  if (modal_) {
    modalResult_ = TModalResult::mrCancel;
  } else if (Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

TModalResult TForm::ShowModal() {
  std::pair<HWND, std::vector<HWND>> disabled{Handle(), {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), &DisableOther, reinterpret_cast<LPARAM>(&disabled));
  modal_ = true;
  modalResult_ = TModalResult::mrNone;
  Show();
  ::SetForegroundWindow(Handle());
  MSG msg;
  while (modalResult_ == TModalResult::mrNone) {
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      modalResult_ = TModalResult::mrCancel;
      break;
    }
    if (!::IsDialogMessageA(Handle(), &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  for (HWND window : disabled.second) ::EnableWindow(window, TRUE);
  Hide();
  modal_ = false;
  return modalResult_;
}

void TForm::SetIcon(HICON icon) {
  ::SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  ::SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void TForm::DoCreate() {
  try {
    FormCreate();
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

void TForm::DoDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // The form's own clean-up first: hiding a visible window lets Wine and Windows
  // deliver sent messages, among them the session's last WM_ENDSESSION, whose
  // answer lets the system end the process there and then.
  try {
    FormDestroy();
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
  Hide();
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ENDSESSION:
      // The session ends once this returns: the forms are taken down now, so the
      // main form can write what it has to.
      if (wParam && Application->MainForm() == this) Application->EndSession();
      return 0;
    case DM_GETDEFID:
      if (defaultButton_) return MAKELRESULT(defaultButton_, DC_HASDEFID);
      break;
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
