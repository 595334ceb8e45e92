// A window-message timer. Its ticks arrive through the thread's message loop, so a
// tick never interrupts another handler, and modal loops go on delivering them.
#pragma once

#include <functional>

#include "classlib/Control.h"

class TTimer : public TWinControl {
 public:
  explicit TTimer(std::function<void()> onTimer);

  // Starting the timer raises EOutOfResources when the system refuses one.
  void SetEnabled(bool enabled);

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void()> onTimer_;
  bool enabled_ = false;
};
