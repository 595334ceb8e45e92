// The small disk that scripts/fault-drives.sh mounts and maps into the prefix
// as a drive: it fills up for real and can be made read-only (as root, only a
// read-only mount refuses a write). The script carries out the remounts that a
// test asks for through files in a control folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace e2e {

class FaultDrive {
 public:
  // Nothing when the run has no such drive (the script did not run, or could not mount).
  static std::optional<FaultDrive> Find();

  // The drive's root, "T:\".
  const std::string& Root() const { return root_; }

  // These throw HarnessError when the remount fails or is not done in time.
  void MakeReadOnly() const;
  void MakeWritable() const;

  std::uint64_t FreeBytes() const;
  // Fills the drive with one file, `Root()` + "filler", until about `leftBytes`
  // stay free. Throws HarnessError.
  void FillLeaving(std::uint64_t leftBytes) const;

  // Writable again, and empty.
  void Clear() const;

 private:
  FaultDrive(std::string root, std::string control) : root_(std::move(root)), control_(std::move(control)) {}
  void Remount(const char* request) const;

  std::string root_;
  std::string control_;
};

}  // namespace e2e
