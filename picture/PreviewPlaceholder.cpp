#include "picture/PreviewPlaceholder.h"

std::string PreviewPlaceholder(ImageFormat format, const std::optional<PictureSize>& size) {
  std::string text = ImageFormatName(format);
  if (size) text += " " + std::to_string(size->width) + " × " + std::to_string(size->height);
  return text;
}
