#include "bench/TestPicture.h"

namespace bench {
namespace {

constexpr std::uint32_t kHeadersBytes = 14 + 40;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

}  // namespace

std::uint64_t TestPicture::PixelBytes() const {
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  return rowBytes * static_cast<std::uint64_t>(height);
}

std::uint64_t TestPicture::FileBytes() const { return kHeadersBytes + PixelBytes(); }

std::string TestPicture::Name() const {
  return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bitsPerPixel);
}

std::vector<std::uint8_t> TestBitmapHeaders(const TestPicture& picture) {
  std::vector<std::uint8_t> headers;
  headers.reserve(kHeadersBytes);
  Put16(headers, 0x4D42);  // "BM"
  Put32(headers, static_cast<std::uint32_t>(picture.FileBytes()));
  Put32(headers, 0);
  Put32(headers, kHeadersBytes);
  Put32(headers, 40);
  Put32(headers, static_cast<std::uint32_t>(picture.width));
  Put32(headers, static_cast<std::uint32_t>(picture.height));
  Put16(headers, 1);
  Put16(headers, static_cast<std::uint32_t>(picture.bitsPerPixel));
  Put32(headers, 0);  // no compression
  Put32(headers, static_cast<std::uint32_t>(picture.PixelBytes()));
  Put32(headers, 3780);  // 96 dots per inch
  Put32(headers, 3780);
  Put32(headers, 0);
  Put32(headers, 0);
  return headers;
}

void FillTestPixels(std::uint8_t* out, std::size_t count, std::uint64_t offset) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t at = offset + i;
    out[i] = static_cast<std::uint8_t>((at * 2654435761u) >> 13 ^ at >> 7);
  }
}

}  // namespace bench
