// Failures of the tests' own actions (setting up files, starting the
// program), as opposed to findings about the code under test.
#pragma once

#include <stdexcept>
#include <string>

namespace testsupport {

class HarnessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws a HarnessError naming `what` and the calling thread's last error code.
[[noreturn]] void ThrowLastError(const std::string& what);

}  // namespace testsupport
