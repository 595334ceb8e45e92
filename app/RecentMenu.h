// The tray menu's submenu of the last captures: each archive by its name and
// the time of its capture, newest first, chosen to be shown selected in the
// file manager.
#pragma once

#include <string>

#include "classlib/PopupMenu.h"

// Fills `menu` anew from the end of the history file: the last ten captures,
// an archive that no longer exists grayed. With none to show, the entry that
// opens the menu grays, as an empty list of recent files does, rather than
// opening onto nothing.
void FillRecentMenu(TPopupMenu& menu, const std::string& historyFile);
