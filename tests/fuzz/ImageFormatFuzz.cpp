// Tells the format of arbitrary bytes and checks the end-marker test on the
// same bytes taken as a file's tail: memory safety under the sanitizers (the
// input is exactly `size` bytes, so a read past it is reported), and
// properties: the answer depends on the signature bytes alone, more bytes
// after a file's beginning never change it (but for a HEIF file cut inside
// its brands, which may yet name AV1), the beginning of a real file of each
// format forces that format whatever follows, and the end markers are found
// at the end only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "picture/ImageFormat.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The first bytes of a real file of each format (a JFIF JPEG, a PNG, a
// bitmap's file header, a GIF89a, a lossy WebP, TIFF in both byte orders,
// BigTIFF, JPEG XR, the whole ftyp box of a HEIC and of an AVIF file, JPEG
// XL's bare codestream and its container), to be followed by anything.
struct KnownStart {
  ImageFormat format;
  std::vector<std::uint8_t> bytes;
};
const KnownStart kKnownStarts[] = {
    {ImageFormat::Jpeg, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00}},
    {ImageFormat::Png, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'}},
    {ImageFormat::Bmp, {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
    {ImageFormat::Gif, {'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00}},
    {ImageFormat::WebP, {'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '}},
    {ImageFormat::Tiff, {'I', 'I', 0x2A, 0, 0x08, 0, 0, 0}},
    {ImageFormat::Tiff, {'M', 'M', 0, 0x2A, 0, 0, 0, 0x08}},
    {ImageFormat::Tiff, {'I', 'I', 0x2B, 0, 0x08, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0}},
    {ImageFormat::JpegXr, {'I', 'I', 0xBC, 0x01, 0x20, 0, 0, 0}},
    {ImageFormat::Heic, {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0,
                         'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'}},
    {ImageFormat::Avif, {0, 0, 0, 0x1C, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f', 0, 0, 0, 0,
                         'a', 'v', 'i', 'f', 'm', 'i', 'f', '1', 'm', 'i', 'a', 'f'}},
    {ImageFormat::JpegXl, {0xFF, 0x0A, 0xFA, 0x7F}},
    {ImageFormat::JpegXl, {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A}},
};

const std::uint8_t kJpegEnd[] = {0xFF, 0xD9};
const std::uint8_t kPngEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

std::vector<std::uint8_t> Joined(const std::uint8_t* data, std::size_t size, const std::uint8_t* more,
                                 std::size_t moreSize) {
  std::vector<std::uint8_t> bytes(data, data + size);
  bytes.insert(bytes.end(), more, more + moreSize);
  return bytes;
}

bool EndsWell(ImageFormat format, const std::vector<std::uint8_t>& file) {
  const std::size_t tail = file.size() < kImageTrailerBytes ? file.size() : kImageTrailerBytes;
  return HasEndMarker(format, file.data() + file.size() - tail, tail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<ImageFormat> format = DetectImageFormat(data, size);
  // The signature bytes are enough: the rest of the file never changes the answer,
  // neither cut off after them nor with more bytes after the input.
  Require(DetectImageFormat(data, size < kImageSignatureBytes ? size : kImageSignatureBytes) == format);
  if (format) {
    Require(std::strlen(ImageExtension(*format)) >= 4);
    Require(std::strlen(ImageFormatName(*format)) >= 3);
    const std::vector<std::uint8_t> longer = Joined(data, size, data, size);
    const std::optional<ImageFormat> later = DetectImageFormat(longer.data(), longer.size());
    Require(later == format ||
            (format == ImageFormat::Heic && size < kImageSignatureBytes && later == ImageFormat::Avif));
  }

  // A real file's beginning followed by the input is of that file's format.
  for (const KnownStart& known : kKnownStarts) {
    const std::vector<std::uint8_t> file = Joined(known.bytes.data(), known.bytes.size(), data, size);
    Require(DetectImageFormat(file.data(), file.size()) == known.format);
  }

  // The input as a file's tail: formats without an end marker always end well.
  const std::size_t tail = size < kImageTrailerBytes ? size : kImageTrailerBytes;
  const std::uint8_t* end = data + size - tail;
  HasEndMarker(ImageFormat::Jpeg, end, tail);
  HasEndMarker(ImageFormat::Png, end, tail);
  for (ImageFormat format : {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::WebP, ImageFormat::Tiff,
                             ImageFormat::JpegXr, ImageFormat::Heic, ImageFormat::Avif, ImageFormat::JpegXl}) {
    Require(HasEndMarker(format, end, tail));
  }
  // Any bytes followed by the end marker end well; followed by one more byte
  // that no marker ends with, they do not.
  Require(EndsWell(ImageFormat::Jpeg, Joined(data, size, kJpegEnd, sizeof kJpegEnd)));
  Require(EndsWell(ImageFormat::Png, Joined(data, size, kPngEnd, sizeof kPngEnd)));
  const std::uint8_t stray[] = {0x00};
  Require(!EndsWell(ImageFormat::Jpeg, Joined(data, size, stray, sizeof stray)));
  Require(!EndsWell(ImageFormat::Png, Joined(data, size, stray, sizeof stray)));
  return 0;
}
