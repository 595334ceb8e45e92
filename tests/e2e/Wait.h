// Bounded waiting for something another process does.
#pragma once

#include <windows.h>

namespace e2e {

// Asks `done` every `stepMs` until it answers true or `timeoutMs` have passed;
// returns its last answer.  `done` is asked at least once, and once more at the end.
template <class Predicate>
bool WaitUntil(Predicate done, DWORD timeoutMs, DWORD stepMs = 50) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < timeoutMs) {
    if (done()) return true;
    ::Sleep(stepMs);
  }
  return done();
}

}  // namespace e2e
