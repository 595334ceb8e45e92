// A picture's width and height read from its own header, before anything
// decodes it, so that a header stating a size too large for the preview keeps
// the picture away from the decoder. Every format's reader reads a bounded
// number of bytes through PictureBytes whatever the file states, checks every
// offset and count against what it could read, and allocates nothing by a
// stated size. No platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "classlib/ByteStream.h"
#include "picture/ImageFormat.h"

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Random access to a picture file's bytes.
using PictureBytes = RandomAccessSource;

// The picture's width and height as its header states them; nothing when the header
// cannot be read (cut short, inconsistent, a format whose size is not read here) or states 0.
std::optional<PictureSize> ReadPictureSize(ImageFormat format, PictureBytes& bytes);

// Whether a decoded picture of that size (4 bytes a pixel) fits the preview's budget of 64 MiB.
bool FitsPreviewBudget(PictureSize size);
