#include "classlib/PreviewRows.h"

#include <algorithm>

namespace bmp {

std::vector<std::uint64_t> PreviewRowOffsets(const Picture& picture, std::uint64_t pixelStart,
                                             std::int32_t previewRows) {
  std::vector<std::uint64_t> offsets;
  if (previewRows <= 0) return offsets;
  const std::int64_t pictureRows = picture.height < 0 ? -static_cast<std::int64_t>(picture.height) : picture.height;
  const std::int64_t count = std::min<std::int64_t>(pictureRows, previewRows);
  const std::uint64_t rowBytes = RowBytes(picture);
  offsets.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    // Counted from the top: the row under the middle of band i of count.
    const std::int64_t fromTop = (2 * i + 1) * pictureRows / (2 * count);
    // A bottom-up file holds the top row last.
    const std::int64_t inFile = picture.TopDown() ? fromTop : pictureRows - 1 - fromTop;
    offsets.push_back(pixelStart + static_cast<std::uint64_t>(inFile) * rowBytes);
  }
  return offsets;
}

}  // namespace bmp
