// Figure 3, in process: one IsUpdated that finds no change, against the bare
// platform calls it has to make for it.
#pragma once

namespace bench {

void PrintPollFigures(int batches, int callsPerBatch);

}  // namespace bench
