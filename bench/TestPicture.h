// The pictures the benchmarks copy: uncompressed Windows bitmaps with a 40-byte
// info header, made up in pieces so that a large one never has to sit whole in
// memory on its way to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct TestPicture {
  int width;
  int height;
  int bitsPerPixel;  // 24 or 32

  std::uint64_t PixelBytes() const;
  std::uint64_t FileBytes() const;
  // "3840x2160x24"
  std::string Name() const;
};

// The 14-byte file header and the 40-byte info header.
std::vector<std::uint8_t> TestBitmapHeaders(const TestPicture& picture);

// Pixel bytes [offset, offset + count) of every test picture: a pattern that
// differs from byte to byte, so that no layer on the way can pass it off as
// zeros.
void FillTestPixels(std::uint8_t* out, std::size_t count, std::uint64_t offset);

}  // namespace bench
