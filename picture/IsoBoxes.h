// The boxes of ISO media files (HEIF, AVIF) and of JPEG XL's container: a
// 32-bit size (1: a 64-bit size follows; 0: to the end of what encloses it)
// and a four-character type, then the content. No platform headers.
#pragma once

#include <cstdint>
#include <optional>

#include "picture/PictureSize.h"

// Four characters as a box type.
constexpr std::uint32_t BoxType(const char (&name)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
         static_cast<unsigned char>(name[3]);
}

// Where "to the end of the file" ends when the file's size is not known.
constexpr std::uint64_t kUnbounded = UINT64_MAX;

struct Box {
  std::uint32_t type = 0;
  std::uint64_t content = 0;  // offset of the content, past the header
  std::uint64_t end = 0;      // offset just past the box
};

// The box at `offset`, when its header can be read and the box lies within `limit`.
std::optional<Box> ReadBox(PictureBytes& bytes, std::uint64_t offset, std::uint64_t limit);

// The first box of type `type` or `other` among the boxes from `from` to
// `limit`, of at most `most` boxes looked at; nothing when a box before it
// cannot be read.
std::optional<Box> FindBox(PictureBytes& bytes, std::uint64_t from, std::uint64_t limit, std::uint32_t type,
                           std::uint32_t other = 0, int most = 64);
