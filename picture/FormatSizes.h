// The size readers of each format, behind ReadPictureSize. Each reads the
// file's header from its first byte on (the format told already, its signature
// checked again) and gives nothing when the header cannot be read or states 0.
// No platform headers.
#pragma once

#include <optional>

#include "picture/PictureSize.h"

// The IHDR chunk, which must come first.
std::optional<PictureSize> ReadPngSize(PictureBytes& bytes);
// The core (12-byte) or info header; a negative height (rows from the top down) by its magnitude.
std::optional<PictureSize> ReadBmpSize(PictureBytes& bytes);
// The logical screen, grown to the first image where that reaches beyond it.
std::optional<PictureSize> ReadGifSize(PictureBytes& bytes);
// The first chunk: a lossy key frame (VP8), a lossless stream (VP8L) or the extended header's canvas (VP8X).
std::optional<PictureSize> ReadWebPSize(PictureBytes& bytes);
// The first directory's ImageWidth and ImageLength; classic TIFF in both byte orders and BigTIFF.
std::optional<PictureSize> ReadTiffSize(PictureBytes& bytes);
// The directory's ImageWidth and ImageHeight.
std::optional<PictureSize> ReadJpegXrSize(PictureBytes& bytes);
// The primary item's image spatial extents (HEIC, AVIF).
std::optional<PictureSize> ReadHeifSize(PictureBytes& bytes);
// The first frame header (SOFn) after the markers before it.
std::optional<PictureSize> ReadJpegSize(PictureBytes& bytes);
// The codestream's size header, bare or in the container's first codestream box.
std::optional<PictureSize> ReadJpegXlSize(PictureBytes& bytes);
