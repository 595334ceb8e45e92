// The counter that hides the notification window some ticks after a capture.
#pragma once

#include <cstdint>

// The tick count at which the notification is hidden; it rests there until
// the next capture sets it back to 0.
constexpr std::int32_t kAutoHideTicks = 4;

// One tick: a count below kAutoHideTicks goes up by one. True exactly when it
// has just reached kAutoHideTicks, that is, when the window is to be hidden.
bool AdvanceAutoHide(std::int32_t& tickCount);
