// Figure 3, in process: one IsUpdated that finds no change, against the bare
// platform calls it has to make for it.
#pragma once

namespace bench {

void PrintPollFigures(int batches, int callsPerBatch);

// In process too: one tick of all four sources (the browser's IsUpdated, the
// Windows copies' SettledPictures, Firefox's SettledFiles, the lock screen's
// SettledPictures, armed) that finds every file present and unchanged, against
// the bare platform calls they make.
void PrintSourcesFigures(int batches, int callsPerBatch);

}  // namespace bench
