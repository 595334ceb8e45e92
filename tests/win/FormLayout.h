// Reading back where a form and its controls are, for the layout checks of the
// dialog tests. Places are compared as text, so a failure shows both rectangles.
#pragma once

#include <windows.h>

#include <string>

#include "classlib/Control.h"
#include "classlib/Form.h"
#include "classlib/Handle.h"
#include "support/Layout.h"

namespace wintest {

// A hidden top-level window that owns the forms a test makes, as the
// application's window owns them in the program.
inline HWND FormOwner() {
  static const WindowHandle owner(::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                                    ::GetModuleHandleA(nullptr), nullptr));
  return owner.get();
}

inline std::string Text(const RECT& box) {
  return std::to_string(box.left) + "," + std::to_string(box.top) + " " + std::to_string(box.right - box.left) +
         "x" + std::to_string(box.bottom - box.top);
}

// A designed place: left, top, width and height.
inline std::string Design(int left, int top, int width, int height) {
  return Text(RECT{left, top, left + width, top + height});
}

// Where a child window lies in its parent's client area.
inline RECT PlaceRect(HWND child) {
  RECT box;
  ::GetWindowRect(child, &box);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

inline std::string PlaceOf(HWND child) { return Text(PlaceRect(child)); }

inline std::string PlaceOf(const TWinControl& control) { return PlaceOf(control.Handle()); }
inline std::string PlaceOf(const TGraphicControl& control) { return Text(control.BoundsRect()); }

// The size of a window's client area, as "WxH".
inline std::string ClientSize(HWND window) {
  RECT client;
  ::GetClientRect(window, &client);
  return std::to_string(client.right) + "x" + std::to_string(client.bottom);
}

// The screen position of the window's outer top-left corner, as "x,y".
inline std::string ScreenCorner(HWND window) {
  RECT box;
  ::GetWindowRect(window, &box);
  return std::to_string(box.left) + "," + std::to_string(box.top);
}

inline bool HasStyle(HWND window, LONG style) { return (::GetWindowLongA(window, GWL_STYLE) & style) == style; }
inline bool HasExStyle(HWND window, LONG style) {
  return (::GetWindowLongA(window, GWL_EXSTYLE) & style) == style;
}

// The character height of the font a control draws with (negative: a character height in pixels).
inline LONG FontHeight(HFONT font) {
  LOGFONTA description{};
  ::GetObjectA(font, sizeof description, &description);
  return description.lfHeight;
}

inline LONG FontWeight(HFONT font) {
  LOGFONTA description{};
  ::GetObjectA(font, sizeof description, &description);
  return description.lfWeight;
}

// What the system sends a form that it moved to a monitor of another resolution
// (WM_DPICHANGED): the new dots per inch and a suggested window rectangle, here
// one at `corner` of an arbitrary size.
inline void MoveToDpi(const TForm& form, int dpi, POINT corner) {
  RECT suggested{corner.x, corner.y, corner.x + 50, corner.y + 50};
  ::SendMessageA(form.Handle(), 0x02E0, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// A part of a form's layout, for testsupport::LayoutFaults.
inline testsupport::LayoutPart Part(const char* name, const char* parent, const TWinControl& control,
                                    const RECT& design) {
  return testsupport::LayoutPart{name, parent, PlaceRect(control.Handle()), design};
}
inline testsupport::LayoutPart Part(const char* name, const char* parent, const TGraphicControl& control,
                                    const RECT& design, bool sizedToText = false) {
  return testsupport::LayoutPart{name, parent, control.BoundsRect(), design, sizedToText};
}

// A window holding parts, with its client area in design pixels.
inline testsupport::LayoutParent Holder(const char* name, HWND window, const RECT& design) {
  RECT client;
  ::GetClientRect(window, &client);
  return testsupport::LayoutParent{name, client, design};
}

}  // namespace wintest
