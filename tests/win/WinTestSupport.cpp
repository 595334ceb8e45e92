#include "WinTestSupport.h"

namespace wintest {

std::vector<std::uint8_t> SmallBitmap(int width, int height, std::uint8_t seed) {
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) * 24 + 31) / 32) * 4;
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> bytes;
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(0x4D42, 2);
  put(54 + imageSize, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(imageSize, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (std::uint32_t i = 0; i < imageSize; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 7));
  return bytes;
}

}  // namespace wintest
