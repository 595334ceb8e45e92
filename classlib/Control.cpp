#include "classlib/Control.h"

#include <set>

#include "classlib/Dpi.h"
#include "classlib/ErrorBox.h"

namespace {

const char* const kControlProperty = "Tapestra.Control";

void RegisterOwnClass(const WindowParams& params, WNDPROC proc) {
  static std::set<std::string> registered;
  if (!registered.insert(params.className).second) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(params.classBackground + 1));
  wc.lpszClassName = params.className;
  ::RegisterClassA(&wc);
}

}  // namespace

void TControl::SetBounds(int left, int top, int width, int height) {
  design_ = RECT{left, top, left + width, top + height};
  designed_ = true;
  SetBoundsRect(ScaleRect(design_, Dpi()));
}

void TControl::DpiChanged() {
  if (designed_) SetBoundsRect(ScaleRect(design_, Dpi()));
}

TGraphicControl::TGraphicControl(TWinControl& parent) : parent_(parent) { parent.AddGraphic(*this); }

int TGraphicControl::Dpi() const { return parent_.Dpi(); }

void TGraphicControl::SetBoundsRect(const RECT& bounds) {
  Invalidate();
  TControl::SetBoundsRect(bounds);
  Invalidate();
}

void TGraphicControl::SetAlign(TAlign align) {
  SetAlignValue(align);
  parent_.AddAligned(*this);
}

void TGraphicControl::PaintOnParent(HDC parentDc) {
  const RECT& bounds = BoundsRect();
  const SaveDcScope saved(parentDc);
  ::IntersectClipRect(parentDc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  ::OffsetViewportOrgEx(parentDc, bounds.left, bounds.top, nullptr);
  Paint(parentDc);
}

void TGraphicControl::Invalidate() {
  if (!parent_.Handle()) return;
  ::InvalidateRect(parent_.Handle(), &BoundsRect(), TRUE);
}

TWinControl::~TWinControl() {
  HWND window = handle_.get();
  if (!window) return;
  // Detach first: the messages that destruction sends must not reach a half-destroyed object.
  if (systemProc_) ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
  ::RemovePropA(window, kControlProperty);
}

TWinControl* TWinControl::FromHandle(HWND window) {
  return window ? static_cast<TWinControl*>(::GetPropA(window, kControlProperty)) : nullptr;
}

void TWinControl::Attach(HWND window) {
  handle_.reset(window);
  ::SetPropA(window, kControlProperty, this);
}

void TWinControl::CreateHandle(const WindowParams& params) {
  const RECT bounds = BoundsRect();
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  if (params.systemClass) {
    HWND window = ::CreateWindowExA(params.exStyle, params.className, params.caption, params.style, bounds.left,
                                    bounds.top, width, height, params.parent, params.idOrMenu,
                                    ::GetModuleHandleA(nullptr), nullptr);
    if (!window) return;
    Attach(window);
    systemProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StaticWndProc)));
  } else {
    RegisterOwnClass(params, &TWinControl::StaticWndProc);
    ::CreateWindowExA(params.exStyle, params.className, params.caption, params.style, bounds.left, bounds.top,
                      width, height, params.parent, params.idOrMenu, ::GetModuleHandleA(nullptr), this);
  }
  if (fontHandle_) ::SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWinControl* self = FromHandle(window);
  if (!self && message == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (self) self->Attach(window);
  }
  if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    const LRESULT result = self->DefaultHandler(message, wParam, lParam);
    ::RemovePropA(window, kControlProperty);
    self->handle_.release();
    return result;
  }
  try {
    return self->WndProc(message, wParam, lParam);
  } catch (...) {
    ShowCurrentException();
    return 0;
  }
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (systemProc_) return ::CallWindowProcA(systemProc_, Handle(), message, wParam, lParam);
  return ::DefWindowProcA(Handle(), message, wParam, lParam);
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
        child->Notify(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_NOTIFY:
      if (TWinControl* child = FromHandle(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom)) {
        child->Notify(reinterpret_cast<const NMHDR*>(lParam)->code);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (brush_) {
        RECT client;
        ::GetClientRect(Handle(), &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.get());
        return 1;
      }
      break;
    case WM_SIZE:
      Realign();
      break;
    case WM_PAINT:
      if (!systemProc_) {
        const PaintScope paint(Handle());
        PaintWindow(paint.Dc());
        return 0;
      }
      break;
    default:
      break;
  }
  return DefaultHandler(message, wParam, lParam);
}

void TWinControl::PaintWindow(HDC dc) { PaintGraphics(dc); }

void TWinControl::PaintGraphics(HDC dc) {
  for (TGraphicControl* child : graphics_) child->PaintOnParent(dc);
}

void TWinControl::SetBoundsRect(const RECT& bounds) {
  TControl::SetBoundsRect(bounds);
  if (Handle() && (::GetWindowLongA(Handle(), GWL_STYLE) & WS_CHILD)) {
    ::MoveWindow(Handle(), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
  }
}

void TWinControl::SetAlign(TAlign align) {
  SetAlignValue(align);
  if (TWinControl* parent = FromHandle(::GetParent(Handle()))) parent->AddAligned(*this);
}

void TWinControl::AddAligned(TControl& child) {
  aligned_.push_back(&child);
  Realign();
}

void TWinControl::Realign() {
  if (!Handle()) return;
  RECT rest;
  ::GetClientRect(Handle(), &rest);
  for (TControl* child : aligned_) {
    if (child->Align() == TAlign::alBottom) {
      const int height = child->ClientHeight();
      child->SetBoundsRect(RECT{rest.left, rest.bottom - height, rest.right, rest.bottom});
      rest.bottom -= height;
    }
  }
  for (TControl* child : aligned_) {
    if (child->Align() == TAlign::alClient) child->SetBoundsRect(rest);
  }
}

void TWinControl::SetCaption(const std::string& text) { ::SetWindowTextA(Handle(), text.c_str()); }

std::string TWinControl::Caption() const {
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(Handle())) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(Handle(), &text[0], static_cast<int>(text.size()))));
  return text;
}

void TWinControl::SetFont(const FontDesign& font) {
  font_ = font;
  ApplyFont(TRUE);
}

void TWinControl::ApplyFont(BOOL redraw) {
  fontHandle_ = FontForDpi(font_, dpi_);
  if (Handle() && fontHandle_) ::SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), redraw);
}

void TWinControl::ChangeDpi(int dpi) {
  dpi_ = dpi;
  DpiChanged();
}

void TWinControl::DpiChanged() {
  ApplyFont(FALSE);
  TControl::DpiChanged();
  for (TGraphicControl* child : graphics_) child->DpiChanged();
  for (HWND child = ::GetWindow(Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (TWinControl* control = FromHandle(child)) control->ChangeDpi(dpi_);
  }
  // The aligned children's own sizes are scaled by now.
  Realign();
  if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TWinControl::SetColor(COLORREF color) {
  color_ = color;
  brush_.reset(::CreateSolidBrush(color));
  if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

bool TWinControl::Visible() const { return Handle() && ::IsWindowVisible(Handle()); }
