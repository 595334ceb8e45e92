// Failures of the harness's own actions (setting up files, starting the
// program), as opposed to findings about the program under test.
#pragma once

#include <stdexcept>
#include <string>

namespace e2e {

class HarnessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws a HarnessError naming `what` and the calling thread's last error code.
[[noreturn]] void ThrowLastError(const std::string& what);

}  // namespace e2e
