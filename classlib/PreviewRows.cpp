#include "classlib/PreviewRows.h"

#include <algorithm>
#include <cstring>

namespace bmp {
namespace {

// For each of `shown` bands that `all` pixels are divided into, the pixel
// under the middle of the band; every pixel when there are no more than shown.
std::vector<std::int64_t> BandMiddles(std::int64_t all, std::int32_t shown) {
  std::vector<std::int64_t> middles;
  if (shown <= 0) return middles;
  const std::int64_t count = std::min<std::int64_t>(all, shown);
  middles.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) middles.push_back((2 * i + 1) * all / (2 * count));
  return middles;
}

}  // namespace

std::vector<std::uint64_t> PreviewRowOffsets(const Picture& picture, std::uint64_t pixelStart,
                                             std::int32_t previewRows) {
  const std::int64_t pictureRows = picture.height < 0 ? -static_cast<std::int64_t>(picture.height) : picture.height;
  const std::uint64_t rowBytes = RowBytes(picture);
  std::vector<std::uint64_t> offsets;
  for (std::int64_t fromTop : BandMiddles(pictureRows, previewRows)) {
    // A bottom-up file holds the top row last.
    const std::int64_t inFile = picture.TopDown() ? fromTop : pictureRows - 1 - fromTop;
    offsets.push_back(pixelStart + static_cast<std::uint64_t>(inFile) * rowBytes);
  }
  return offsets;
}

std::vector<std::int32_t> PreviewColumns(const Picture& picture, std::int32_t previewColumns) {
  std::vector<std::int32_t> columns;
  if (picture.bitsPerPixel < 8) return columns;
  for (std::int64_t column : BandMiddles(picture.width, previewColumns)) {
    columns.push_back(static_cast<std::int32_t>(column));
  }
  return columns;
}

void CopyColumns(const Picture& picture, const std::uint8_t* row, const std::vector<std::int32_t>& columns,
                 std::uint8_t* out) {
  const std::size_t pixelBytes = picture.bitsPerPixel / 8u;
  for (std::int32_t column : columns) {
    std::memcpy(out, row + static_cast<std::size_t>(column) * pixelBytes, pixelBytes);
    out += pixelBytes;
  }
}

}  // namespace bmp
