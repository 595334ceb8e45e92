// A program started for a test, inside a job that ends it when the harness
// lets go of it: on destruction, and also when the test executable itself
// dies, so that no program outlives its test.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/Handle.h"

namespace e2e {

class AppProcess {
 public:
  // Starts `exePath` with its own folder as the current folder and
  // `arguments` after its quoted path on the command line.  Throws HarnessError.
  explicit AppProcess(const std::string& exePath, const std::string& arguments = "");
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  DWORD Id() const { return id_; }
  bool IsRunning() const;
  // A 32-bit program running on 64-bit Windows (or Wine).
  bool IsWow64() const;

  // Waits until the program waits for input (its message loop, or a modal
  // one such as a message box's); false after `timeoutMs`.
  bool WaitUntilIdle(DWORD timeoutMs) const;

  // Its top-level windows of this class and caption (null matches any).
  std::vector<HWND> Windows(const char* className, const char* caption = nullptr) const;

  // The exit code once the program has ended, or nothing after `timeoutMs`.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs) const;

  // Ends the program at once, as a crash or the task manager would: nothing
  // of its own runs on the way out.  Returns once it has ended.
  void Kill() const;

 private:
  testsupport::KernelHandle job_;
  testsupport::KernelHandle process_;
  DWORD id_ = 0;
};

}  // namespace e2e
