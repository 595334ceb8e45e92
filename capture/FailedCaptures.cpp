#include "capture/FailedCaptures.h"

#include <optional>
#include <utility>

#include "classlib/FileSystem.h"
#include "classlib/PathText.h"

FailedCaptures::FailedCaptures(std::vector<std::string> browserFiles) : browserFiles_(std::move(browserFiles)) {}

const std::string* FailedCaptures::Tracked(const std::string& file) const {
  for (const std::string& browserFile : browserFiles_) {
    if (SamePath(browserFile, file, &IsSystemLeadByte)) return &browserFile;
  }
  return nullptr;
}

void FailedCaptures::Failed(const std::string& file) {
  const std::string* tracked = Tracked(file);
  if (!tracked) return;
  // A file that is gone holds no picture for Windows' copy to stand in for.
  if (const std::optional<FileVersion> version = ReadFileVersion(*tracked)) {
    failed_[*tracked] = *version;
  } else {
    failed_.erase(*tracked);
  }
}

void FailedCaptures::Captured(const std::string& file) {
  if (const std::string* tracked = Tracked(file)) failed_.erase(*tracked);
}

bool FailedCaptures::HasFailed(const std::string& file) const {
  const std::string* tracked = Tracked(file);
  if (!tracked) return false;
  const auto found = failed_.find(*tracked);
  return found != failed_.end() && ReadFileVersion(*tracked) == found->second;
}
