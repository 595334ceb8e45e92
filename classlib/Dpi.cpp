#include "classlib/Dpi.h"

#include "classlib/Handle.h"
#include "classlib/SystemLibrary.h"

namespace {

// Our own declarations of the later functions: the system headers give them only
// to programs that require those Windows.
using GetDpiForWindowFunction = UINT WINAPI(HWND);
using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);
using AdjustWindowRectExForDpiFunction = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFunction = int WINAPI(int, UINT);

// GetDpiForMonitor's kind of resolution: the one the user's scale setting gives.
const int kEffectiveDpi = 0;

const TSystemLibrary& User32() {
  static const TSystemLibrary library("user32.dll");
  return library;
}

// The shell's scaling library exists from Windows 8.1 on; it is loaded only when
// a monitor's resolution is first asked for.
const TSystemLibrary& ShellScaling() {
  static const TSystemLibrary library("shcore.dll");
  return library;
}

int Valid(UINT dpi) { return dpi > 0 ? static_cast<int>(dpi) : SystemDpi(); }

}  // namespace

int Scale(int designPixels, int dpi) { return ::MulDiv(designPixels, dpi, kDesignDpi); }

RECT ScaleRect(const RECT& design, int dpi) {
  return RECT{Scale(design.left, dpi), Scale(design.top, dpi), Scale(design.right, dpi), Scale(design.bottom, dpi)};
}

int SystemDpi() {
  static const int dpi = [] {
    const WindowDcScope screen(nullptr);
    const int value = ::GetDeviceCaps(screen.Dc(), LOGPIXELSY);
    return value > 0 ? value : kDesignDpi;
  }();
  return dpi;
}

int WindowDpi(HWND window) {
  static auto* const getDpiForWindow = User32().Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow) return Valid(getDpiForWindow(window));
  return MonitorDpi(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

int MonitorDpi(HMONITOR monitor) {
  static auto* const getDpiForMonitor = ShellScaling().Function<GetDpiForMonitorFunction>("GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  if (monitor && getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y))) return Valid(y);
  return SystemDpi();
}

RECT OuterRect(const RECT& client, DWORD style, DWORD exStyle, int dpi) {
  static auto* const adjustForDpi = User32().Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  RECT outer = client;
  if (!adjustForDpi || !adjustForDpi(&outer, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    outer = client;
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  return outer;
}

int SystemMetric(int index, int dpi) {
  static auto* const metricForDpi = User32().Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  return metricForDpi ? metricForDpi(index, static_cast<UINT>(dpi)) : ::GetSystemMetrics(index);
}
