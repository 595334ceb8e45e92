#include "picture/PreviewPlaceholder.h"

#include "classlib/UiText.h"

std::string PreviewPlaceholder(ImageFormat format, const std::optional<PictureSize>& size) {
  std::string text = ImageFormatName(format);
  if (size) text += " " + std::to_string(size->width) + Texts().sizeSeparator + std::to_string(size->height);
  return text;
}
