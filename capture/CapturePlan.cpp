#include "capture/CapturePlan.h"

#include <algorithm>

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SamePath(const std::string& a, const std::string& b, LeadBytePredicate isLeadByte) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      // A double-byte character compares exactly, both bytes.
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
      return false;
    }
  }
  return true;
}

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
