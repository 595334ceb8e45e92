// Figure 5: the real Tapestra.exe from its start to its first poll, and its
// private memory once idle, against the minimal window program built with the
// same flags.
#pragma once

namespace bench {

void PrintStartupFigures(int rounds);

}  // namespace bench
