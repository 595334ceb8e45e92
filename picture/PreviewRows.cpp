#include "picture/PreviewRows.h"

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

SampledRows::SampledRows(const Picture& picture, std::uint64_t pixelStart, std::int32_t previewColumns,
                         std::int32_t previewRows)
    : picture_(picture),
      columns_(PreviewColumns(picture, previewColumns)),
      shown_(picture),
      rowBytes_(bmp::RowBytes(picture)) {
  const std::vector<std::uint64_t> fromTop = PreviewRowOffsets(picture, pixelStart, previewRows);
  if (!columns_.empty()) shown_.width = static_cast<std::int32_t>(columns_.size());
  shown_.height = -static_cast<std::int32_t>(fromTop.size());
  shownRowBytes_ = bmp::RowBytes(shown_);
  // At most as many bytes as the picture's pixel data, which the codec bounds.
  pixels_.assign(static_cast<std::size_t>(fromTop.size() * shownRowBytes_), 0);
  row_.resize(static_cast<std::size_t>(rowBytes_));
  std::vector<std::size_t> order(fromTop.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fromTop[a] < fromTop[b]; });
  for (std::size_t i : order) {
    ascending_.push_back(fromTop[i]);
    topIndex_.push_back(i);
  }
}

void SampledRows::Take(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  const std::uint64_t end = offset + size;
  while (next_ < ascending_.size()) {
    const std::uint64_t start = ascending_[next_];
    const std::uint64_t rowEnd = start + rowBytes_;
    if (start >= end) return;
    if (rowEnd <= offset) {
      // Passed by without reaching this piece: what came of it is kept.
      CompleteRow();
      continue;
    }
    if (!begun_) std::fill(row_.begin(), row_.end(), 0);
    begun_ = true;
    const std::uint64_t from = std::max(start, offset);
    const std::uint64_t to = std::min(rowEnd, end);
    std::memcpy(row_.data() + (from - start), data + (from - offset), static_cast<std::size_t>(to - from));
    if (to < rowEnd) return;
    CompleteRow();
  }
}

void SampledRows::Finish() {
  while (next_ < ascending_.size()) CompleteRow();
}

void SampledRows::CompleteRow() {
  if (begun_) {
    std::uint8_t* out = pixels_.data() + topIndex_[next_] * shownRowBytes_;
    if (columns_.empty()) {
      std::memcpy(out, row_.data(), row_.size());
    } else {
      CopyColumns(picture_, row_.data(), columns_, out);
    }
  }
  begun_ = false;
  ++next_;
}

}  // namespace bmp
