// Which pixels of an uncompressed bitmap a small preview shows, and where they
// lie in the file. A preview reads only these rows and hands the system only
// these columns, so its cost does not grow with the size of the picture. No
// platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/BitmapCodec.h"

namespace bmp {

// The file offsets of the rows a preview `previewRows` high is drawn from, the
// top row first, given where the pixel data starts. A picture no taller than the
// preview gives all its rows; a taller one gives one row per preview row, the
// row under the middle of that preview row. Empty when previewRows is 0 or less.
std::vector<std::uint64_t> PreviewRowOffsets(const Picture& picture, std::uint64_t pixelStart,
                                             std::int32_t previewRows);

// The columns, counted from the left, that a preview `previewColumns` wide is
// drawn from, by the same rule as the rows. Empty when previewColumns is 0 or
// less, and for pictures of fewer than 8 bits per pixel, whose rows are short
// and are handed over whole.
std::vector<std::int32_t> PreviewColumns(const Picture& picture, std::int32_t previewColumns);

// Copies the given columns of one row of pixel data, in their order, to `out`,
// which takes columns.size() pixels; the picture has 8 or more bits per pixel.
void CopyColumns(const Picture& picture, const std::uint8_t* row, const std::vector<std::int32_t>& columns,
                 std::uint8_t* out);

// The rows a preview shows, each cut to the preview's columns, gathered from
// the file's bytes as they pass: the pixel data as the codec writes it, or each
// row as it is read on its own.
class SampledRows {
 public:
  SampledRows(const Picture& picture, std::uint64_t pixelStart, std::int32_t previewColumns,
              std::int32_t previewRows);

  // The file's bytes at `offset`, the pieces in the order of their offsets, of
  // any size and with gaps or not.
  void Take(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
  // Ends the gathering: a row whose bytes stopped part-way gets zeros for the rest.
  void Finish();

  // The file offsets of the rows to gather, lowest first.
  const std::vector<std::uint64_t>& Offsets() const { return ascending_; }
  std::uint64_t RowBytes() const { return rowBytes_; }
  // The picture the gathered rows make: as many rows as gathered, top row first,
  // and as wide as the columns kept.
  const Picture& Shown() const { return shown_; }
  // Its pixel data; a row that never came is zeros (black).
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  void CompleteRow();

  Picture picture_;
  std::vector<std::int32_t> columns_;
  Picture shown_;
  std::uint64_t rowBytes_;
  std::uint64_t shownRowBytes_;
  std::vector<std::uint64_t> ascending_;
  std::vector<std::size_t> topIndex_;  // for each row of ascending_, its place from the top
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> row_;  // the row being gathered
  std::size_t next_ = 0;           // in ascending_, the row being gathered or next to come
  bool begun_ = false;             // some of that row's bytes have come
};

}  // namespace bmp
