// GIF: the logical screen, and the first image descriptor after the blocks before it.
#include <algorithm>
#include <cstring>

#include "picture/FormatSizes.h"
#include "picture/HeaderBytes.h"

namespace {

// How many blocks and data sub-blocks are stepped over on the way to the first
// image: extensions before it (comments, application data) are small.
constexpr int kMaxSteps = 4096;

}  // namespace

std::optional<PictureSize> ReadGifSize(PictureBytes& bytes) {
  // The signature, then the logical screen descriptor: width, height, and the
  // flags that tell the size of the global colour table following it.
  std::uint8_t screen[13];
  if (!ReadExactly(bytes, 0, screen, sizeof screen)) return std::nullopt;
  if (std::memcmp(screen, "GIF87a", 6) != 0 && std::memcmp(screen, "GIF89a", 6) != 0) return std::nullopt;
  std::uint64_t at = sizeof screen;
  if (screen[10] & 0x80) at += 3u << ((screen[10] & 7) + 1);
  // A decoder takes in the first image wherever it lies, so a frame reaching
  // past the screen grows the picture. The size stands only once that frame is
  // found: a file that ends, or goes wrong, before it cannot be decoded.
  for (int step = 0; step < kMaxSteps; ++step) {
    std::uint8_t block[10];
    if (!ReadExactly(bytes, at, block, 1)) return std::nullopt;
    if (block[0] == 0x2C) {
      // The image descriptor: left, top, width, height.
      if (!ReadExactly(bytes, at + 1, block + 1, 8)) return std::nullopt;
      const std::uint32_t right = std::uint32_t{Little16(block + 1)} + Little16(block + 5);
      const std::uint32_t bottom = std::uint32_t{Little16(block + 3)} + Little16(block + 7);
      if (Little16(block + 5) == 0 || Little16(block + 7) == 0) return std::nullopt;
      return StatedSize(std::max<std::uint32_t>(Little16(screen + 6), right),
                        std::max<std::uint32_t>(Little16(screen + 8), bottom));
    }
    // Anything else than an extension here (the trailer, stray bytes) ends the
    // search without an image.
    if (block[0] != 0x21) return std::nullopt;
    // The extension's label, then its data sub-blocks, each led by its length,
    // up to one of length 0.
    at += 2;
    for (; step < kMaxSteps; ++step) {
      if (!ReadExactly(bytes, at, block, 1)) return std::nullopt;
      at += 1 + std::uint64_t{block[0]};
      if (block[0] == 0) break;
    }
  }
  return std::nullopt;
}
