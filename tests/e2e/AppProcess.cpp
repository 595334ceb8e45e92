#include "AppProcess.h"

#include "TopWindows.h"

#include "support/HarnessError.h"

namespace e2e {

using namespace testsupport;

namespace {

KernelHandle KillOnCloseJob() {
  KernelHandle job(::CreateJobObjectA(nullptr, nullptr));
  if (!job) ThrowLastError("cannot create a job");
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    ThrowLastError("cannot set up a job");
  }
  return job;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

AppProcess::AppProcess(const std::string& exePath, const std::string& arguments) : job_(KillOnCloseJob()) {
  std::string commandLine = "\"" + exePath + "\"" + (arguments.empty() ? "" : " " + arguments);
  const std::string folder = FolderOf(exePath);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // Suspended until it is in the job, so that nothing it does escapes it.
  if (!::CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, folder.c_str(), &startup, &started)) {
    ThrowLastError("cannot start " + exePath);
  }
  process_.reset(started.hProcess);
  KernelHandle thread(started.hThread);
  id_ = started.dwProcessId;
  if (!::AssignProcessToJobObject(job_.get(), process_.get())) {
    const DWORD error = ::GetLastError();
    ::TerminateProcess(process_.get(), 1);
    ::SetLastError(error);
    ThrowLastError("cannot put " + exePath + " into a job");
  }
  ::ResumeThread(thread.get());
}

AppProcess::~AppProcess() {
  if (IsRunning()) Kill();
}

void AppProcess::Kill() const {
  ::TerminateProcess(process_.get(), 1);
  ::WaitForSingleObject(process_.get(), 5000);
}

bool AppProcess::IsRunning() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

bool AppProcess::IsWow64() const {
  BOOL wow64 = FALSE;
  if (!::IsWow64Process(process_.get(), &wow64)) ThrowLastError("cannot tell the word size of the program");
  return wow64 != FALSE;
}

bool AppProcess::WaitUntilIdle(DWORD timeoutMs) const {
  return ::WaitForInputIdle(process_.get(), timeoutMs) == 0;
}

std::vector<HWND> AppProcess::Windows(const char* className, const char* caption) const {
  return FindTopLevelWindows(id_, className, caption);
}

std::optional<DWORD> AppProcess::WaitForExit(DWORD timeoutMs) const {
  if (::WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!::GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
  return code;
}

}  // namespace e2e
