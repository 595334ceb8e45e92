// A popup menu whose entries run their handlers when chosen.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Handle.h"

class TPopupMenu {
 public:
  TPopupMenu();

  // Adds an entry; "&" marks its access key. A caption of "-" is a separator.
  void Add(const std::string& caption, std::function<void()> onClick = nullptr);

  // Opens the menu with its top-left corner at a screen point, entries choosable
  // with either mouse button, and runs the handler of the chosen entry.
  void Popup(HWND owner, POINT at) const;

 private:
  MenuHandle menu_;
  std::vector<std::function<void()>> handlers_;  // by command id - 1
};
