// A capture from the Windows source: ArchivePicture of a 25 MB JPEG from the
// place of Windows' copy, with its duplicate check, against the system's own
// copy of the same file into the same folder.
#pragma once

namespace bench {

void PrintJpegCaptureFigures(int rounds);

}  // namespace bench
