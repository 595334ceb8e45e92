// Figure 1: a capture tick (SaveWall, which makes the notice's preview from the
// rows as it writes them, as the poll does it) against the system's own copy of
// the same file into the same folder.
#pragma once

#include <string>

#include "capture/IEWall.h"

namespace bench {

// The size of the notice's preview image.
constexpr int kPreviewWidth = 123;
constexpr int kPreviewHeight = 91;

// One capture of the watched file into the folder with its preview, as the poll
// makes it; the archived copy's full path.
std::string CaptureTick(const TIEWall& wall, const std::string& folder, double* milliseconds = nullptr);

void PrintCaptureFigures(int rounds);

}  // namespace bench
