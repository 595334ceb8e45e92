#include "capture/TranscodedNames.h"

namespace {

// Where the text starts in the value: after the 24-byte header Windows writes.
constexpr std::size_t kTextOffset = 24;

constexpr char kMonitorCopyPrefix[] = "Transcoded_";

}  // namespace

const char kTranscodedWallpaper[] = "TranscodedWallpaper";

std::optional<std::string> TranscodedCacheValueName(const std::string& copyName) {
  if (copyName == kTranscodedWallpaper) return std::string("TranscodedImageCache");
  const std::string prefix = kMonitorCopyPrefix;
  if (copyName.size() != prefix.size() + 3 || copyName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string digits = copyName.substr(prefix.size());
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return "TranscodedImageCache_" + digits;
}

std::u16string DecodeTranscodedImageCache(const std::vector<std::uint8_t>& value) {
  std::u16string text;
  for (std::size_t at = kTextOffset; at + 1 < value.size(); at += 2) {
    const auto unit = static_cast<char16_t>(value[at] | (value[at + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}
