// A program's small icon (the notification area's, a caption's) at the size the
// system shows small icons at: 16 pixels at 96 dots per inch, 24 at 144, 32 at
// 192. The icon resource should hold an image of each such size; the system
// picks the one of the size, or scales the nearest larger one down.
#pragma once

#include <windows.h>

#include "classlib/Handle.h"

IconHandle LoadSmallIcon(HINSTANCE module, int resourceId);
