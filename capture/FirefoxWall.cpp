#include "capture/FirefoxWall.h"

TFirefoxWall::TFirefoxWall(SeenLoader load) : folder_("Mozilla\\Firefox\\", "Firefox.", std::move(load)) {}

bool TFirefoxWall::IsAvailable() const { return folder_.IsAvailable(); }

std::vector<std::string> TFirefoxWall::Names() { return {"Desktop Background.bmp", "Desktop Background.png"}; }

std::vector<std::string> TFirefoxWall::WatchedFiles() const {
  std::vector<std::string> files;
  const std::string folder = folder_.GetFolder();
  if (folder.empty()) return files;
  for (const std::string& name : Names()) files.push_back(folder + name);
  return files;
}
