// Builds small bitmap files in memory, field by field, for tests of the code
// that reads and writes them. Every field can be set to a value no real file
// would hold.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace bmptest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline Bytes Words(std::initializer_list<std::uint32_t> words) {
  Bytes b;
  for (std::uint32_t w : words) Put32(b, w);
  return b;
}

// Distinct bytes, so that a misplaced byte shows.
inline Bytes Pattern(std::size_t n, std::uint8_t seed = 0) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 13 + 5);
  return b;
}

inline Bytes Table4(std::size_t entries) { return Pattern(entries * 4, 0x40); }
inline Bytes Table3(std::size_t entries) { return Pattern(entries * 3, 0x80); }

inline Bytes Cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// The bytes from `from` on replaced by zeros.
inline Bytes ZeroFrom(Bytes b, std::size_t from) {
  std::fill(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), 0);
  return b;
}

struct Info {
  std::uint32_t size = 40;
  std::int32_t width = 3;
  std::int32_t height = 2;
  std::uint16_t planes = 1;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::int32_t xPelsPerMeter = 3780;
  std::int32_t yPelsPerMeter = -3779;
  std::uint32_t colorsUsed = 0;
  std::uint32_t colorsImportant = 0;
  Bytes tail;  // bytes from 40 on of a longer header, zero-padded to its size
};

inline Bytes InfoHeader(const Info& i) {
  Bytes b;
  Put32(b, i.size);
  Put32(b, static_cast<std::uint32_t>(i.width));
  Put32(b, static_cast<std::uint32_t>(i.height));
  Put16(b, i.planes);
  Put16(b, i.bpp);
  Put32(b, i.compression);
  Put32(b, i.imageSize);
  Put32(b, static_cast<std::uint32_t>(i.xPelsPerMeter));
  Put32(b, static_cast<std::uint32_t>(i.yPelsPerMeter));
  Put32(b, i.colorsUsed);
  Put32(b, i.colorsImportant);
  b.insert(b.end(), i.tail.begin(), i.tail.end());
  if (b.size() < i.size) b.resize(i.size);
  return b;
}

// A 40-byte header whose size field says otherwise.
inline Bytes HeaderSized(const Info& i, std::uint32_t size) {
  Bytes b = InfoHeader(i);
  b.erase(b.begin(), b.begin() + 4);
  Bytes sized;
  Put32(sized, size);
  return Concat({sized, b});
}

struct Core {
  std::uint16_t width = 3;
  std::uint16_t height = 2;
  std::uint16_t planes = 1;
  std::uint16_t bpp = 24;
};

inline Bytes CoreHeader(const Core& c) {
  Bytes b;
  Put32(b, 12);
  Put16(b, c.width);
  Put16(b, c.height);
  Put16(b, c.planes);
  Put16(b, c.bpp);
  return b;
}

struct Parts {
  Parts(Bytes h, Bytes b, Bytes g, Bytes p)
      : header(std::move(h)), body(std::move(b)), gap(std::move(g)), pixels(std::move(p)) {}
  Bytes header;  // info or core header
  Bytes body;    // masks and colour table
  Bytes gap;
  Bytes pixels;
  std::uint16_t type = 0x4D42;
  std::uint16_t reserved1 = 0;
  std::uint16_t reserved2 = 0;
  std::optional<std::uint32_t> dataOffset;  // default: where the pixels start
  std::optional<std::uint32_t> fileSize;    // default: the real size
};

inline Bytes File(const Parts& p) {
  const auto offset = static_cast<std::uint32_t>(14 + p.header.size() + p.body.size() + p.gap.size());
  Bytes b;
  Put16(b, p.type);
  Put32(b, p.fileSize.value_or(offset + static_cast<std::uint32_t>(p.pixels.size())));
  Put16(b, p.reserved1);
  Put16(b, p.reserved2);
  Put32(b, p.dataOffset.value_or(offset));
  return Concat({b, p.header, p.body, p.gap, p.pixels});
}

inline Bytes WindowsFile(const Info& info, const Bytes& body, const Bytes& pixels) {
  return File({InfoHeader(info), body, {}, pixels});
}

inline Bytes FileOfType(std::uint16_t type, Parts p) {
  p.type = type;
  return File(p);
}

}  // namespace bmptest
