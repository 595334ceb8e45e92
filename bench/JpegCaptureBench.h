// A capture from the Windows source: ArchivePicture of a 25 MB JPEG from the
// place of Windows' copy, with its duplicate check, against the system's own
// copy of the same file into the same folder.
#pragma once

#include <string>

#include "capture/CaptureHistory.h"

namespace bench {

void PrintJpegCaptureFigures(int rounds);

// Milliseconds that ArchivePicture takes to archive `source` into `folder`
// with `history`; raises std::runtime_error unless it makes a new archive.
double ArchiveMilliseconds(const std::string& source, const std::string& folder, CaptureHistory& history);

}  // namespace bench
