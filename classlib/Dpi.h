// Form designs are laid out in pixels at 96 dots per inch. The program declares
// itself aware of each monitor's resolution, so every window is laid out for the
// dots per inch of the monitor it is on: each designed size, place and font
// height is scaled by that resolution over 96, and again when the window moves
// to a monitor of another scale. The windows keep their physical size and stay
// crisp; at 96 nothing changes.
//
// The system's functions for this came with later Windows (8.1 and 10); each is
// looked up when first needed, and where it is missing the answer falls back to
// the one resolution of the whole screen, as Windows before them had it.
#pragma once

#include <windows.h>

constexpr int kDesignDpi = 96;

// Sent to a top-level window whose resolution changed (moved to another
// monitor, or the monitor's scale changed): the new dots per inch in both words
// of wParam, the suggested window rectangle in lParam.
constexpr UINT kWmDpiChanged = 0x02E0;
// Asked of a top-level window before such a change: wParam the new dots per inch,
// lParam the window size to fill in; a nonzero answer says it is filled.
constexpr UINT kWmGetDpiScaledSize = 0x02E4;

// A length given in design pixels, in pixels at `dpi`. The one place where the
// arithmetic is done.
int Scale(int designPixels, int dpi);
RECT ScaleRect(const RECT& design, int dpi);

// The resolution of the whole screen, as it was when the user signed in.
int SystemDpi();
// The resolution the system shows a window at: its monitor's, or the screen's.
int WindowDpi(HWND window);
// The resolution of a monitor, or the screen's.
int MonitorDpi(HMONITOR monitor);

// The outer rectangle of a window of these styles whose client area is `client`,
// with the frame's metrics at `dpi`.
RECT OuterRect(const RECT& client, DWORD style, DWORD exStyle, int dpi);
// A system metric (GetSystemMetrics) at `dpi`.
int SystemMetric(int index, int dpi);
