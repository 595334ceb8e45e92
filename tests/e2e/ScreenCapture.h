// The whole screen as pixels, read through GDI from the screen's device
// context: what a user sees, for checks and for documentation pictures.
#pragma once

#include "BitmapFile.h"

namespace e2e {

Picture CaptureScreen();  // throws HarnessError

}  // namespace e2e
