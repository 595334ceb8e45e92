/*
 * Assembles integers from single bytes, so the results depend neither on the machine's byte order
 * nor on the pointer's alignment, and checks reads and sizes for the format readers.
 */
#include "picture/HeaderBytes.h"

bool ReadExactly(PictureBytes& bytes, std::uint64_t offset, void* buffer, std::size_t count) {
  return bytes.ReadAt(offset, buffer, count) == count;
}

std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Little24(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16;
}

// The cast comes before the shift because a plain p[3] would be a signed int, which a top byte of
// 0x80 or more overflows.
std::uint32_t Little32(const std::uint8_t* p) { return Little24(p) | static_cast<std::uint32_t>(p[3]) << 24; }

std::uint64_t Little64(const std::uint8_t* p) { return Little32(p) | static_cast<std::uint64_t>(Little32(p + 4)) << 32; }

std::uint16_t Big16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

std::uint32_t Big32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(Big16(p)) << 16 | Big16(p + 2);
}

std::uint64_t Big64(const std::uint8_t* p) { return static_cast<std::uint64_t>(Big32(p)) << 32 | Big32(p + 4); }

std::optional<PictureSize> StatedSize(std::uint64_t width, std::uint64_t height) {
  // Tested while still 64 bits wide: narrowed first, 4294967296 would turn into 0.
  if (width == 0 || height == 0 || width > UINT32_MAX || height > UINT32_MAX) return std::nullopt;
  return PictureSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}
