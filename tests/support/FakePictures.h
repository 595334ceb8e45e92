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

}  // namespace testsupport
