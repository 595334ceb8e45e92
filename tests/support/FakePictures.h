// Bytes that start (and, unless told otherwise, end) like a JPEG or PNG
// picture and hold nothing else: for the code that copies pictures without
// decoding them. `seed` fills the rest, so that two seeds give two pictures.
// Header-only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace testsupport {

// A JPEG's start-of-image marker and an APP0 segment's marker; its
// end-of-image marker in the last two bytes when `ended`.
inline std::vector<std::uint8_t> FakeJpeg(std::uint8_t seed, std::size_t size = 64, bool ended = true) {
  std::vector<std::uint8_t> bytes(size, seed);
  const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE0};
  std::copy(std::begin(head), std::end(head), bytes.begin());
  if (ended) {
    bytes[size - 2] = 0xFF;
    bytes[size - 1] = 0xD9;
  }
  return bytes;
}

// A PNG's signature; its IEND chunk in the last twelve bytes when `ended`.
inline std::vector<std::uint8_t> FakePng(std::uint8_t seed, std::size_t size = 64, bool ended = true) {
  std::vector<std::uint8_t> bytes(size, seed);
  const std::uint8_t head[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::copy(std::begin(head), std::end(head), bytes.begin());
  if (ended) {
    const std::uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::copy(std::begin(end), std::end(end), bytes.end() - sizeof end);
  }
  return bytes;
}

// A PNG of no more than its signature, its header chunk stating the size, and
// its end: decoded, it would take width x height x 4 bytes.
inline std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78});
  png.insert(png.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  return png;
}

// A JPEG's start, a baseline frame header stating the size (one component),
// `seed` as the bytes of a scan that is never decoded, and its end.
inline std::vector<std::uint8_t> JpegHeaderOnly(std::uint16_t width, std::uint16_t height, std::uint8_t seed) {
  std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8};
  for (std::uint16_t value : {height, width}) {
    jpeg.push_back(static_cast<std::uint8_t>(value >> 8));
    jpeg.push_back(static_cast<std::uint8_t>(value));
  }
  jpeg.insert(jpeg.end(), {1, 1, 0x11, 0});
  jpeg.insert(jpeg.end(), 32, seed);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

}  // namespace testsupport
