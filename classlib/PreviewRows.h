// Which pixels of an uncompressed bitmap a small preview shows, and where they
// lie in the file. A preview reads only these rows and hands the system only
// these columns, so its cost does not grow with the size of the picture. No
// platform headers.
#pragma once

#include <cstdint>
#include <vector>

#include "classlib/BitmapCodec.h"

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

}  // namespace bmp
