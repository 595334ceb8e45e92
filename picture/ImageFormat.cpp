#include "picture/ImageFormat.h"

#include <cstring>

namespace {

bool StartsWith(const std::uint8_t* bytes, std::size_t size, const char* signature, std::size_t length,
                std::size_t at = 0) {
  return size >= at + length && std::memcmp(bytes + at, signature, length) == 0;
}

// The brands of a leading `ftyp` box that name a HEIF still picture (mif1 and
// msf1 are the generic image and sequence brands, which AVIF files carry too)...
const char* const kHeifBrands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"};
// ...and those that name an AV1 picture.
const char* const kAvifBrands[] = {"avif", "avis"};

template <std::size_t N>
bool IsOneOf(const std::uint8_t* brand, const char* const (&brands)[N]) {
  for (const char* known : brands) {
    if (std::memcmp(brand, known, 4) == 0) return true;
  }
  return false;
}

constexpr std::size_t kMaxFileTypeBoxBytes = 4096;

// An ISO media file's kind by the brands of its `ftyp` box, the first box: its
// major brand, a minor version, then compatible brands to the end of the box
// (or of what the file has of it).
std::optional<ImageFormat> DetectIsoMedia(const std::uint8_t* head, std::size_t size) {
  if (!StartsWith(head, size, "ftyp", 4, 4) || size < 12) return std::nullopt;
  const std::size_t boxBytes = static_cast<std::size_t>(head[0]) << 24 | static_cast<std::size_t>(head[1]) << 16 |
                               static_cast<std::size_t>(head[2]) << 8 | head[3];
  // An ftyp box holds a major brand, a version and a few compatible brands: a
  // size beyond a few KB is no such box (a bitmap cut short before its file
  // header ends starts "BM", which read as a size is over a gigabyte).
  if (boxBytes < 16 || boxBytes > kMaxFileTypeBoxBytes) return std::nullopt;
  const std::size_t end = boxBytes < size ? boxBytes : size;
  bool heif = false;
  for (std::size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
    if (IsOneOf(head + at, kAvifBrands)) return ImageFormat::Avif;
    heif = heif || IsOneOf(head + at, kHeifBrands);
  }
  if (heif) return ImageFormat::Heic;
  return std::nullopt;
}

}  // namespace

std::optional<ImageFormat> DetectImageFormat(const std::uint8_t* head, std::size_t size) {
  if (size > kImageSignatureBytes) size = kImageSignatureBytes;
  if (StartsWith(head, size, "\xFF\xD8\xFF", 3)) return ImageFormat::Jpeg;
  if (StartsWith(head, size, "\x89PNG\r\n\x1A\n", 8)) return ImageFormat::Png;
  // The file header is 14 bytes; a shorter file cannot be a bitmap.
  if (StartsWith(head, size, "BM", 2) && size >= 14) return ImageFormat::Bmp;
  if (StartsWith(head, size, "GIF87a", 6) || StartsWith(head, size, "GIF89a", 6)) return ImageFormat::Gif;
  if (StartsWith(head, size, "RIFF", 4) && StartsWith(head, size, "WEBP", 4, 8)) return ImageFormat::WebP;
  // Both byte orders, and BigTIFF with its offset size (8) and a reserved 0.
  if (StartsWith(head, size, "II*\0", 4) || StartsWith(head, size, "MM\0*", 4) ||
      StartsWith(head, size, "II+\0\x08\0\0\0", 8) || StartsWith(head, size, "MM\0+\0\x08\0\0", 8)) {
    return ImageFormat::Tiff;
  }
  // Little-endian only; version 1, or 0 in files of the format's first drafts.
  if (StartsWith(head, size, "II\xBC", 3) && size >= 4 && head[3] <= 1) return ImageFormat::JpegXr;
  // A bare codestream, or the signature box of the container.
  if (StartsWith(head, size, "\xFF\x0A", 2) || StartsWith(head, size, "\0\0\0\x0CJXL \r\n\x87\n", 12)) {
    return ImageFormat::JpegXl;
  }
  return DetectIsoMedia(head, size);
}

const char* ImageExtension(ImageFormat format) {
  switch (format) {
    case ImageFormat::Jpeg: return ".jpg";
    case ImageFormat::Png: return ".png";
    case ImageFormat::Bmp: return ".bmp";
    case ImageFormat::Gif: return ".gif";
    case ImageFormat::WebP: return ".webp";
    case ImageFormat::Tiff: return ".tif";
    case ImageFormat::JpegXr: return ".jxr";
    case ImageFormat::Heic: return ".heic";
    case ImageFormat::Avif: return ".avif";
    case ImageFormat::JpegXl: return ".jxl";
  }
  return "";
}

const char* ImageFormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Bmp: return "BMP";
    case ImageFormat::Gif: return "GIF";
    case ImageFormat::WebP: return "WebP";
    case ImageFormat::Tiff: return "TIFF";
    case ImageFormat::JpegXr: return "JPEG XR";
    case ImageFormat::Heic: return "HEIC";
    case ImageFormat::Avif: return "AVIF";
    case ImageFormat::JpegXl: return "JPEG XL";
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
    case ImageFormat::Tiff:
    case ImageFormat::JpegXr:
    case ImageFormat::Heic:
    case ImageFormat::Avif:
    case ImageFormat::JpegXl:
      return true;
  }
  return true;
}
