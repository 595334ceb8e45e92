// JPEG: the markers after the start of the image, each with its segment,
// up to the first frame header.
#include "picture/FormatSizes.h"
#include "picture/HeaderBytes.h"

namespace {

// Markers and fill bytes stepped over on the way to the frame header: the
// application segments before it (Exif, ICC profiles in pieces, XMP) are a few
// dozen at most.
constexpr int kMaxSteps = 1024;

// The frame headers of every coding process: C0-C3, C5-C7, C9-CB, CD-CF
// (C4 is a Huffman table, C8 reserved, CC an arithmetic conditioning table).
bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<PictureSize> ReadJpegSize(PictureBytes& bytes) {
  std::uint8_t soi[2];
  if (!ReadExactly(bytes, 0, soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8) return std::nullopt;
  std::uint64_t at = 2;
  for (int step = 0; step < kMaxSteps; ++step) {
    // A marker and its segment's length, which counts itself.
    std::uint8_t marker[4];
    if (!ReadExactly(bytes, at, marker, 2) || marker[0] != 0xFF) return std::nullopt;
    if (marker[1] == 0xFF) {
      // A fill byte before the marker.
      ++at;
      continue;
    }
    // Markers without a segment: restart markers, TEM.
    if ((marker[1] >= 0xD0 && marker[1] <= 0xD7) || marker[1] == 0x01) {
      at += 2;
      continue;
    }
    // The end of the image, another start, or a scan before any frame header.
    if (marker[1] == 0xD8 || marker[1] == 0xD9 || marker[1] == 0xDA) return std::nullopt;
    if (!ReadExactly(bytes, at + 2, marker + 2, 2)) return std::nullopt;
    const std::uint16_t length = Big16(marker + 2);
    if (length < 2) return std::nullopt;
    if (IsFrameHeader(marker[1])) {
      // Sample precision, then the number of lines and of samples a line.
      std::uint8_t frame[5];
      if (length < 2 + sizeof frame || !ReadExactly(bytes, at + 4, frame, sizeof frame)) return std::nullopt;
      // 0 lines: a later marker (DNL) would state them.
      return StatedSize(Big16(frame + 3), Big16(frame + 1));
    }
    at += 2 + std::uint64_t{length};
  }
  return std::nullopt;
}
