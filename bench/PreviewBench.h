// The notice's preview of a real 25 MB JPEG: our own reader of its block means
// (LoadPreview) against the system's imaging component (LoadWicPreview) on the
// same file, and the whole capture of it from Windows' copy (ArchivePicture with
// its duplicate check, then the preview) against CopyFileA, with the share the
// preview takes. The picture is scripts/bench.sh's, named by TAPESTRA_BENCH_PHOTO.
#pragma once

namespace bench {

void PrintPreviewFigures(int rounds);

}  // namespace bench
