// Form designs are laid out in pixels at 96 dots per inch. The program declares
// itself DPI-aware, so on a display of another resolution every designed size,
// place and font height is scaled by the system's dots per inch over 96: the
// windows keep their physical size and stay crisp. At 96 nothing changes.
#pragma once

// Scales a length given in design pixels to the screen's pixels.
int Scale(int designPixels);

// The screen's logical dots per inch, read once.
int ScreenDpi();
