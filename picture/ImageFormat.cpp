#include "picture/ImageFormat.h"

#include <cstring>

namespace {

bool StartsWith(const std::uint8_t* bytes, std::size_t size, const char* signature, std::size_t length,
                std::size_t at = 0) {
  return size >= at + length && std::memcmp(bytes + at, signature, length) == 0;
}

}  // namespace

std::optional<ImageFormat> DetectImageFormat(const std::uint8_t* head, std::size_t size) {
  if (StartsWith(head, size, "\xFF\xD8\xFF", 3)) return ImageFormat::Jpeg;
  if (StartsWith(head, size, "\x89PNG\r\n\x1A\n", 8)) return ImageFormat::Png;
  // The file header is 14 bytes; a shorter file cannot be a bitmap.
  if (StartsWith(head, size, "BM", 2) && size >= 14) return ImageFormat::Bmp;
  if (StartsWith(head, size, "GIF87a", 6) || StartsWith(head, size, "GIF89a", 6)) return ImageFormat::Gif;
  if (StartsWith(head, size, "RIFF", 4) && StartsWith(head, size, "WEBP", 4, 8)) return ImageFormat::WebP;
  return std::nullopt;
}

const char* ImageExtension(ImageFormat format) {
  switch (format) {
    case ImageFormat::Jpeg: return ".jpg";
    case ImageFormat::Png: return ".png";
    case ImageFormat::Bmp: return ".bmp";
    case ImageFormat::Gif: return ".gif";
    case ImageFormat::WebP: return ".webp";
  }
  return "";
}

bool HasEndMarker(ImageFormat format, const std::uint8_t* tail, std::size_t size) {
  switch (format) {
    case ImageFormat::Jpeg:
      // End of image: FF D9.
      return size >= 2 && tail[size - 2] == 0xFF && tail[size - 1] == 0xD9;
    case ImageFormat::Png:
      // The IEND chunk: length 0, type, and the CRC of the type.
      return size >= 12 && std::memcmp(tail + size - 12, "\0\0\0\0IEND\xAE\x42\x60\x82", 12) == 0;
    case ImageFormat::Bmp:
    case ImageFormat::Gif:
    case ImageFormat::WebP:
      return true;
  }
  return true;
}
