#include "FaultDrive.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "Wait.h"

#include "support/Files.h"
#include "support/Handle.h"
#include "support/HarnessError.h"

namespace e2e {

using namespace testsupport;

namespace {

constexpr DWORD kRemountTimeout = 5000;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::optional<FaultDrive> FaultDrive::Find() {
  const std::string root = Environment("TAPESTRA_E2E_FAULT_DRIVE");
  const std::string control = Environment("TAPESTRA_E2E_FAULT_CONTROL");
  if (root.empty() || control.empty() || !FolderExists(root) || !FolderExists(control)) return std::nullopt;
  return FaultDrive(WithBackslash(root), WithBackslash(control));
}

void FaultDrive::Remount(const char* request) const {
  const std::string asked = control_ + request;
  const std::string failed = asked + ".failed";
  WriteTextFile(asked, "");
  if (!WaitUntil([&] { return !FileExists(asked); }, kRemountTimeout, 20)) {
    throw HarnessError("the remount \"" + std::string(request) + "\" was not done within " +
                       std::to_string(kRemountTimeout) + " ms: is scripts/fault-drives.sh running?");
  }
  if (const auto error = ReadFileBytes(failed)) {
    RemoveTree(failed);
    throw HarnessError("the remount \"" + std::string(request) +
                       "\" failed: " + std::string(error->begin(), error->end()));
  }
}

void FaultDrive::MakeReadOnly() const { Remount("readonly"); }

void FaultDrive::MakeWritable() const { Remount("writable"); }

std::uint64_t FaultDrive::FreeBytes() const {
  ULARGE_INTEGER free{};
  if (!::GetDiskFreeSpaceExA(root_.c_str(), &free, nullptr, nullptr)) ThrowLastError("no free space of " + root_);
  return free.QuadPart;
}

void FaultDrive::FillLeaving(std::uint64_t leftBytes) const {
  const std::uint64_t free = FreeBytes();
  if (free <= leftBytes) return;
  WriteFileBytes(root_ + "filler", std::vector<std::uint8_t>(static_cast<std::size_t>(free - leftBytes), 0x5A));
}

void FaultDrive::Clear() const {
  MakeWritable();
  std::vector<std::string> entries;
  WIN32_FIND_DATAA entry{};
  {
    FindHandle find(::FindFirstFileA((root_ + "*").c_str(), &entry));
    if (find) {
      do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") entries.push_back(name);
      } while (::FindNextFileA(find.get(), &entry));
    }
  }
  for (const std::string& name : entries) RemoveTree(root_ + name);
}

}  // namespace e2e
