#include "classlib/Dpi.h"

#include "classlib/Handle.h"

int ScreenDpi() {
  static const int dpi = [] {
    const WindowDcScope screen(nullptr);
    const int value = ::GetDeviceCaps(screen.Dc(), LOGPIXELSY);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

int Scale(int designPixels) { return ::MulDiv(designPixels, ScreenDpi(), 96); }
