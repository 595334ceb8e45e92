#include "picture/IsoBoxes.h"

#include "picture/HeaderBytes.h"

std::optional<Box> ReadBox(PictureBytes& bytes, std::uint64_t offset, std::uint64_t limit) {
  std::uint8_t header[16];
  if (offset >= limit || limit - offset < 8 || !ReadExactly(bytes, offset, header, 8)) return std::nullopt;
  Box box;
  box.type = Big32(header + 4);
  std::uint64_t size = Big32(header);
  std::uint64_t headerBytes = 8;
  if (size == 1) {
    if (limit - offset < 16 || !ReadExactly(bytes, offset + 8, header + 8, 8)) return std::nullopt;
    size = Big64(header + 8);
    headerBytes = 16;
  } else if (size == 0) {
    size = limit - offset;
  }
  if (size < headerBytes || size > limit - offset) return std::nullopt;
  box.content = offset + headerBytes;
  box.end = offset + size;
  return box;
}

std::optional<Box> FindBox(PictureBytes& bytes, std::uint64_t from, std::uint64_t limit, std::uint32_t type,
                           std::uint32_t other, int most) {
  for (int looked = 0; looked < most && from < limit; ++looked) {
    const std::optional<Box> box = ReadBox(bytes, from, limit);
    if (!box) return std::nullopt;
    if (box->type == type || (other != 0 && box->type == other)) return box;
    from = box->end;
  }
  return std::nullopt;
}
