// Figure: the tray menu's opening with its submenu of the last captures, made
// from a history of 10,000 lines, against the same menu without the submenu.
#pragma once

namespace bench {

void PrintMenuFigures(int rounds);

}  // namespace bench
