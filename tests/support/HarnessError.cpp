#include "HarnessError.h"

#include <windows.h>

namespace testsupport {

void ThrowLastError(const std::string& what) {
  const DWORD code = ::GetLastError();
  throw HarnessError(what + " (error " + std::to_string(code) + ")");
}

}  // namespace testsupport
