#include "app/AutoHide.h"

bool AdvanceAutoHide(std::int32_t& tickCount) {
  if (tickCount >= kAutoHideTicks) return false;
  ++tickCount;
  return tickCount == kAutoHideTicks;
}
