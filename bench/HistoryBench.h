// Figure: a capture from the Windows source with the history of a long run of
// captures, many of them of its size, against the same capture with an empty
// history; and what reading that history costs, once a run.
#pragma once

namespace bench {

void PrintHistoryFigures(int rounds);

}  // namespace bench
