// Tells the format of arbitrary bytes, against a reference that spells each
// signature out byte by byte, and checks the end-marker test on the same bytes
// taken as a file's tail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "capture/ImageFormat.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Has(const std::uint8_t* data, std::size_t size, std::size_t at, std::initializer_list<int> bytes) {
  if (size < at + bytes.size()) return false;
  for (int byte : bytes) {
    if (data[at++] != byte) return false;
  }
  return true;
}

std::optional<ImageFormat> Reference(const std::uint8_t* d, std::size_t n) {
  if (Has(d, n, 0, {0xFF, 0xD8, 0xFF})) return ImageFormat::Jpeg;
  if (Has(d, n, 0, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::Png;
  if (n >= 14 && Has(d, n, 0, {'B', 'M'})) return ImageFormat::Bmp;
  if (Has(d, n, 0, {'G', 'I', 'F', '8'}) && (Has(d, n, 4, {'7', 'a'}) || Has(d, n, 4, {'9', 'a'}))) {
    return ImageFormat::Gif;
  }
  if (Has(d, n, 0, {'R', 'I', 'F', 'F'}) && Has(d, n, 8, {'W', 'E', 'B', 'P'})) return ImageFormat::WebP;
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<ImageFormat> format = DetectImageFormat(data, size);
  Require(format == Reference(data, size));
  // The signature bytes are enough: the rest of the file never changes the answer.
  Require(DetectImageFormat(data, size < kImageSignatureBytes ? size : kImageSignatureBytes) == format);
  if (format) Require(std::strlen(ImageExtension(*format)) >= 4);

  const std::size_t tail = size < kImageTrailerBytes ? size : kImageTrailerBytes;
  const std::uint8_t* end = data + size - tail;
  const bool jpegEnds = tail >= 2 && end[tail - 2] == 0xFF && end[tail - 1] == 0xD9;
  const bool pngEnds = tail == 12 && Has(end, tail, 0, {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  Require(HasEndMarker(ImageFormat::Jpeg, end, tail) == jpegEnds);
  Require(HasEndMarker(ImageFormat::Png, end, tail) == pngEnds);
  Require(HasEndMarker(ImageFormat::Bmp, end, tail));
  return 0;
}
