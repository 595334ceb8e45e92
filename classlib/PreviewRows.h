// Which rows of an uncompressed bitmap a small preview shows, and where they lie
// in the file. A preview reads only these rows, so its cost does not grow with
// the height of the picture. No platform headers.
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

}  // namespace bmp
