#include "BitmapFile.h"

#include <algorithm>

namespace e2e {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dpi

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmapFile(const Picture& picture) {
  const auto width = static_cast<std::uint32_t>(picture.width);
  const auto height = static_cast<std::uint32_t>(picture.height);
  const std::uint32_t rowSize = (width * 24 + 31) / 32 * 4;
  const std::uint32_t imageSize = rowSize * height;
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

  std::vector<std::uint8_t> out;
  out.reserve(offset + imageSize);
  Put16(out, 0x4D42);  // "BM"
  Put32(out, offset + imageSize);
  Put32(out, 0);  // two reserved words
  Put32(out, offset);

  Put32(out, kInfoHeaderSize);
  Put32(out, width);
  Put32(out, height);  // positive: bottom-up rows
  Put16(out, 1);       // planes
  Put16(out, 24);      // bits per pixel
  Put32(out, 0);       // no compression
  Put32(out, imageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // colours important

  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t rgb = picture.At(x, y);
      out.push_back(static_cast<std::uint8_t>(rgb));        // blue
      out.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
    }
    out.resize(out.size() + (rowSize - width * 3), 0);
  }
  return out;
}

Picture Crop(const Picture& picture, int left, int top, int right, int bottom) {
  left = std::clamp(left, 0, picture.width);
  top = std::clamp(top, 0, picture.height);
  right = std::clamp(right, left, picture.width);
  bottom = std::clamp(bottom, top, picture.height);
  Picture part{right - left, bottom - top, {}};
  part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) part.pixels.push_back(picture.At(x, y));
  }
  return part;
}

Picture TestPattern(int width, int height, unsigned seed) {
  Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned red = (x * 255 / (width > 1 ? width - 1 : 1) + seed * 37) & 0xFF;
      const unsigned green = (y * 255 / (height > 1 ? height - 1 : 1) + seed * 91) & 0xFF;
      const unsigned blue = ((x ^ y) * 16 + seed * 53) & 0xFF;
      picture.pixels.push_back(red << 16 | green << 8 | blue);
    }
  }
  return picture;
}

}  // namespace e2e
