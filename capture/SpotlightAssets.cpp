#include "capture/SpotlightAssets.h"

#include <cstdint>
#include <optional>

namespace {

constexpr std::uint32_t kLongSide = 1920;
constexpr std::uint32_t kShortSide = 1080;

bool IsFullScreen(PictureSize size) {
  const bool landscape = size.width > size.height && size.width >= kLongSide && size.height >= kShortSide;
  const bool portrait = size.height > size.width && size.height >= kLongSide && size.width >= kShortSide;
  return landscape || portrait;
}

}  // namespace

bool IsSpotlightPicture(PictureBytes& bytes) {
  std::uint8_t head[kImageSignatureBytes] = {};
  const std::size_t got = bytes.ReadAt(0, head, sizeof head);
  const std::optional<ImageFormat> format = DetectImageFormat(head, got);
  // Windows shows only these two on the lock screen; a large GIF or bitmap
  // there is some other program's data.
  if (format != ImageFormat::Jpeg && format != ImageFormat::Png) return false;
  const std::optional<PictureSize> size = ReadPictureSize(*format, bytes);
  return size && IsFullScreen(*size);
}
