#include "picture/PictureSize.h"

#include "picture/FormatSizes.h"

namespace {

constexpr std::uint64_t kPreviewBudgetBytes = std::uint64_t{64} << 20;

}  // namespace

std::optional<PictureSize> ReadPictureSize(ImageFormat format, PictureBytes& bytes) {
  switch (format) {
    case ImageFormat::Jpeg: return ReadJpegSize(bytes);
    case ImageFormat::Png: return ReadPngSize(bytes);
    case ImageFormat::Bmp: return ReadBmpSize(bytes);
    case ImageFormat::Gif: return ReadGifSize(bytes);
    case ImageFormat::WebP: return ReadWebPSize(bytes);
    case ImageFormat::Tiff: return ReadTiffSize(bytes);
    case ImageFormat::JpegXr: return ReadJpegXrSize(bytes);
    case ImageFormat::Heic:
    case ImageFormat::Avif: return ReadHeifSize(bytes);
    case ImageFormat::JpegXl: return ReadJpegXlSize(bytes);
  }
  return std::nullopt;
}

bool FitsPreviewBudget(PictureSize size) {
  // Both sides are below 2^32, so the product fits in 64 bits; the 4 bytes a
  // pixel are taken off the budget instead of multiplied in.
  return std::uint64_t{size.width} * size.height <= kPreviewBudgetBytes / 4;
}
