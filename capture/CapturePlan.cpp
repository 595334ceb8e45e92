#include "capture/CapturePlan.h"

#include <algorithm>

std::vector<std::string> ChooseArchives(const std::vector<SettledPicture>& settled,
                                        const std::vector<std::string>& browserFiles, LeadBytePredicate isLeadByte) {
  auto among = [&](const std::vector<std::string>& paths, const std::string& path) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& other) { return SamePath(other, path, isLeadByte); });
  };
  std::vector<std::string> chosen;
  for (const SettledPicture& picture : settled) {
    if (!picture.original.empty() && among(browserFiles, picture.original)) continue;
    const std::string& file = !picture.original.empty() && picture.originalExists ? picture.original : picture.file;
    if (!among(chosen, file)) chosen.push_back(file);
  }
  return chosen;
}
