// Small reads of a picture's header and the integers in it, for the readers of
// picture sizes. No platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "picture/PictureSize.h"

// Whether all `count` bytes at `offset` could be read.
bool ReadExactly(PictureBytes& bytes, std::uint64_t offset, void* buffer, std::size_t count);

std::uint16_t Little16(const std::uint8_t* p);
std::uint32_t Little24(const std::uint8_t* p);
std::uint32_t Little32(const std::uint8_t* p);
std::uint64_t Little64(const std::uint8_t* p);
std::uint16_t Big16(const std::uint8_t* p);
std::uint32_t Big32(const std::uint8_t* p);
std::uint64_t Big64(const std::uint8_t* p);

// Integers in the byte order a file declares (TIFF's II or MM).
struct ByteOrder {
  bool little = true;
  std::uint16_t U16(const std::uint8_t* p) const { return little ? Little16(p) : Big16(p); }
  std::uint32_t U32(const std::uint8_t* p) const { return little ? Little32(p) : Big32(p); }
  std::uint64_t U64(const std::uint8_t* p) const { return little ? Little64(p) : Big64(p); }
};

// A size with both sides stated, or nothing when either is 0 or does not fit.
std::optional<PictureSize> StatedSize(std::uint64_t width, std::uint64_t height);
