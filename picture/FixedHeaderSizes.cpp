// The formats whose size lies at a fixed place near the start: PNG, BMP, WebP.
#include <algorithm>
#include <cstring>

#include "picture/FormatSizes.h"
#include "picture/HeaderBytes.h"

std::optional<PictureSize> ReadPngSize(PictureBytes& bytes) {
  // The signature, then IHDR's length (13), type, width and height.
  std::uint8_t head[24];
  if (!ReadExactly(bytes, 0, head, sizeof head)) return std::nullopt;
  if (std::memcmp(head, "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) != 0) return std::nullopt;
  const std::uint32_t width = Big32(head + 16);
  const std::uint32_t height = Big32(head + 20);
  // The format keeps both below 2^31.
  if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return StatedSize(width, height);
}

std::optional<PictureSize> ReadBmpSize(PictureBytes& bytes) {
  // The 14-byte file header, the info header's size, then width and height:
  // 16-bit and unsigned in the 12-byte core header, 32-bit and signed in the
  // longer ones (from 40 bytes on; their first 16 bytes are all alike).
  std::uint8_t head[30];
  const std::size_t got = bytes.ReadAt(0, head, sizeof head);
  if (got < 26 || head[0] != 'B' || head[1] != 'M') return std::nullopt;
  const std::uint32_t infoBytes = Little32(head + 14);
  if (infoBytes == 12) return StatedSize(Little16(head + 18), Little16(head + 20));
  if (infoBytes < 40 || got < sizeof head) return std::nullopt;
  const auto width = static_cast<std::int32_t>(Little32(head + 18));
  const auto height = static_cast<std::int64_t>(static_cast<std::int32_t>(Little32(head + 22)));
  if (width < 0) return std::nullopt;
  return StatedSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -height : height));
}

std::optional<PictureSize> ReadWebPSize(PictureBytes& bytes) {
  // RIFF's header, then the first chunk's type and size, and as much of its
  // data as a header needs (10 bytes, 5 of a lossless stream's).
  std::uint8_t head[30];
  const std::size_t got = bytes.ReadAt(0, head, sizeof head);
  if (got < 20 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0) return std::nullopt;
  const std::uint8_t* type = head + 12;
  // The chunk's data as stated, and as much of it as could be read.
  const std::uint32_t chunkBytes = std::min<std::uint32_t>(Little32(head + 16), static_cast<std::uint32_t>(got - 20));
  const std::uint8_t* data = head + 20;
  if (std::memcmp(type, "VP8 ", 4) == 0 && chunkBytes >= 10) {
    // A frame tag whose lowest bit is clear (a key frame), the start code,
    // then 14 bits of width and of height, each under 2 bits of scaling.
    if ((data[0] & 1) != 0 || std::memcmp(data + 3, "\x9D\x01\x2A", 3) != 0) return std::nullopt;
    return StatedSize(Little16(data + 6) & 0x3FFFu, Little16(data + 8) & 0x3FFFu);
  }
  if (std::memcmp(type, "VP8L", 4) == 0 && chunkBytes >= 5) {
    // The signature byte, then width-1 and height-1 in 14 bits each, an
    // alpha bit and a 3-bit version that is always 0.
    const std::uint32_t fields = Little32(data + 1);
    if (data[0] != 0x2F || (fields >> 29) != 0) return std::nullopt;
    return StatedSize((fields & 0x3FFFu) + 1, (fields >> 14 & 0x3FFFu) + 1);
  }
  if (std::memcmp(type, "VP8X", 4) == 0 && chunkBytes >= 10) {
    // Flags and 3 reserved bytes, then the canvas's width-1 and height-1 in 24 bits each.
    return StatedSize(std::uint64_t{Little24(data + 4)} + 1, std::uint64_t{Little24(data + 7)} + 1);
  }
  return std::nullopt;
}
