// How long the tests wait for the program, in milliseconds: bounds for a busy
// machine, never measures of speed.
#pragma once

#include <windows.h>

namespace testsupport {

// Starting the first windowed program of a prefix takes a second or two.
constexpr DWORD kStartTimeout = 15000;
constexpr DWORD kExitTimeout = 5000;
// A window or box the program opens in answer to an action.
constexpr DWORD kShowTimeout = 3000;
// The program polls once a second: a change is archived on the next tick, so
// three seconds leave room for a busy machine.
constexpr DWORD kCaptureTimeout = 3000;

}  // namespace testsupport
