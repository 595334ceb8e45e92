// The control tree: windows of our own (forms, panels) and of the system (buttons,
// edit boxes) are TWinControls; paint boxes, labels and images have no window and
// are drawn by their parent, in the order they were added, each over the one before.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/DesignFont.h"
#include "classlib/Handle.h"

class TWinControl;

// How a control follows its parent's client area when the parent is sized.
enum class TAlign {
  alNone,    // keeps its place and size
  alBottom,  // along the bottom, full width, its own height
  alClient,  // fills what the controls aligned before it leave
};

// Something placed inside a parent. Places are given in design pixels (96 dots
// per inch) and kept in screen pixels at the resolution the control is shown at.
class TControl {
 public:
  virtual ~TControl() = default;

  // Bounds in screen pixels, relative to the parent's client area.
  const RECT& BoundsRect() const { return bounds_; }
  int ClientWidth() const { return bounds_.right - bounds_.left; }
  int ClientHeight() const { return bounds_.bottom - bounds_.top; }

  // Places the control at a designed place and size, scaled to its resolution;
  // the design is kept for when the resolution changes.
  void SetBounds(int left, int top, int width, int height);
  // Places the control in screen pixels.
  virtual void SetBoundsRect(const RECT& bounds) { bounds_ = bounds; }

  TAlign Align() const { return align_; }

  // The dots per inch the control is laid out for: its window's, or its parent's.
  virtual int Dpi() const = 0;
  // Lays the control out again for its resolution, which has changed: the
  // designed place and size, scaled.
  virtual void DpiChanged();

 protected:
  void SetAlignValue(TAlign align) { align_ = align; }
  // The designed place and size given to SetBounds, in design pixels.
  const RECT& DesignRect() const { return design_; }

 private:
  RECT bounds_{0, 0, 0, 0};
  RECT design_{0, 0, 0, 0};
  bool designed_ = false;  // placed by SetBounds, not by its parent
  TAlign align_ = TAlign::alNone;
};

// A control without a window of its own: its parent paints it.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TWinControl& parent);

  void SetBoundsRect(const RECT& bounds) override;
  void SetAlign(TAlign align);
  void Invalidate();
  TWinControl& Parent() const { return parent_; }
  int Dpi() const override;

  // Paints with the origin at the control's top-left corner and clipped to it.
  virtual void Paint(HDC dc) = 0;
  // Paints into a device context of the parent's window.
  void PaintOnParent(HDC parentDc);

 private:
  TWinControl& parent_;
};

// Everything a window is created with.
struct WindowParams {
  const char* className = nullptr;  // a class of ours (registered on first use) or of the system
  bool systemClass = false;         // a system control: its own window procedure handles what we don't
  const char* caption = "";
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;            // parent (child windows) or owner (top-level windows)
  HMENU idOrMenu = nullptr;
  COLORREF classBackground = COLOR_BTNFACE;  // a system colour index for our own classes
};

// A control with a window. The object stores itself in a property of its window,
// and every message to the window is handed to WndProc; an exception thrown by a
// handler is shown by the application's default error box and goes no further.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;
  TWinControl(const TWinControl&) = delete;
  TWinControl& operator=(const TWinControl&) = delete;

  HWND Handle() const { return handle_.get(); }

  void SetBoundsRect(const RECT& bounds) override;
  // Aligned controls follow this window's client area from now on.
  void SetAlign(TAlign align);
  void SetCaption(const std::string& text);
  std::string Caption() const;
  void SetFont(const FontDesign& font);
  const FontDesign& DesignedFont() const { return font_; }
  // The font at the control's resolution.
  HFONT Font() const { return fontHandle_; }
  void SetColor(COLORREF color);
  COLORREF Color() const { return color_; }
  bool Visible() const;
  // Gives the window the keyboard focus.
  void SetFocus() { ::SetFocus(Handle()); }

  // Graphic children, painted in this order when the window paints.
  void AddGraphic(TGraphicControl& child) { graphics_.push_back(&child); }
  // Places the aligned children in the client area, in the order they were aligned.
  void Realign();
  void AddAligned(TControl& child);

  // The control that owns a window of ours, or null for any other window.
  static TWinControl* FromHandle(HWND window);

  // Called on every control of a form each time just before the form is shown;
  // a control that makes parts of itself only when first seen makes them here.
  virtual void FormShowing() {}

  int Dpi() const override { return dpi_; }
  // Lays this control and everything in it out for `dpi`: places, sizes and fonts.
  void ChangeDpi(int dpi);
  void DpiChanged() override;

 protected:
  // A control laid out for `dpi`: a child takes its parent's.
  explicit TWinControl(int dpi) : dpi_(dpi) {}

  void CreateHandle(const WindowParams& params);

  // Message handling; DefaultHandler is what the window class would do by itself.
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

  // A notification that this control's own window sent its parent: the code of a
  // WM_COMMAND from a system control, or of a WM_NOTIFY from a common control.
  virtual void Notify(UINT /*code*/) {}

  // Background and graphic children; override PaintWindow to draw more.
  virtual void PaintWindow(HDC dc);
  void PaintGraphics(HDC dc);

 private:
  static LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Attach(HWND window);

  void ApplyFont(BOOL redraw);

  WindowHandle handle_;
  WNDPROC systemProc_ = nullptr;
  int dpi_;
  FontDesign font_;
  HFONT fontHandle_ = nullptr;
  COLORREF color_ = CLR_INVALID;  // CLR_INVALID: the class background
  BrushHandle brush_;
  std::vector<TGraphicControl*> graphics_;
  std::vector<TControl*> aligned_;
};
