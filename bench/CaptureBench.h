// Figure 1: a capture tick (SaveWall and the preview loaded from the archived
// copy, as the poll does them) against the system's own copy of the same file
// into the same folder.
#pragma once

#include <string>

#include "capture/IEWall.h"

namespace bench {

// The size of the notice's preview image.
constexpr int kPreviewWidth = 123;
constexpr int kPreviewHeight = 91;

struct TickTimes {
  double saveMs = 0;
  double previewMs = 0;
};

// One capture of the watched file into the folder, as the poll makes it; the
// archived copy's full path.
std::string CaptureTick(const TIEWall& wall, const std::string& folder, TickTimes* times = nullptr);

void PrintCaptureFigures(int rounds);

}  // namespace bench
