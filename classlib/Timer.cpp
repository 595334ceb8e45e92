#include "classlib/Timer.h"

#include "classlib/Dpi.h"
#include "classlib/Exceptions.h"
#include "classlib/UiText.h"

namespace {
const UINT_PTR kTimerId = 1;
const UINT kIntervalMs = 1000;
}  // namespace

// A message-only window: nothing of it is laid out at any resolution.
TTimer::TTimer(std::function<void()> onTimer) : TWinControl(kDesignDpi), onTimer_(std::move(onTimer)) {
  WindowParams params;
  params.className = "TTimerWindow";
  params.parent = HWND_MESSAGE;
  CreateHandle(params);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (enabled) {
    if (::SetTimer(Handle(), kTimerId, kIntervalMs, nullptr) == 0) throw EOutOfResources(Texts().timerUnavailable);
  } else {
    ::KillTimer(Handle(), kTimerId);
  }
  enabled_ = enabled;
}

LRESULT TTimer::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerId) {
    if (onTimer_) onTimer_();
    return 0;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
