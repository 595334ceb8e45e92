// What the notice shows where no preview of a picture is made: the name of its
// format and, where its header states it, its size. No platform headers.
#pragma once

#include <optional>
#include <string>

#include "picture/ImageFormat.h"
#include "picture/PictureSize.h"

// "PNG 16000 × 16000" (the separator of the run's language); the name alone
// ("WebP") without a size.
std::string PreviewPlaceholder(ImageFormat format, const std::optional<PictureSize>& size);
