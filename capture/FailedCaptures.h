// The watched browser files whose own capture failed on the picture they hold
// now: Windows' copy of such a picture is archived in its place. A file counts
// for as long as it is the version that failed; a new picture in it is that
// capture's again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "classlib/FileVersion.h"

class FailedCaptures {
 public:
  // The browser files to keep track of; any other file is ignored. Paths
  // compare as SamePath does, so the registry's spelling of one counts too.
  explicit FailedCaptures(std::vector<std::string> browserFiles);

  // The capture of `file` failed on the version it has now.
  void Failed(const std::string& file);
  // The capture of `file` archived it, or found it archived already.
  void Captured(const std::string& file);
  // The capture of `file` failed on the version it still has.
  bool HasFailed(const std::string& file) const;

 private:
  // The browser file that `file` names; null for none.
  const std::string* Tracked(const std::string& file) const;

  std::vector<std::string> browserFiles_;
  std::map<std::string, FileVersion> failed_;  // by the browser file's path as given
};
