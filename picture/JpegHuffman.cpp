#include "picture/JpegHuffman.h"

#include <algorithm>

namespace jpeg {

bool HuffmanTable::Build(const std::uint8_t (&counts)[16], const std::uint8_t* symbols, std::size_t symbolCount) {
  fastMade_ = false;
  skipsMade_ = false;
  maxCode_.fill(-1);
  std::int32_t code = 0;
  std::size_t index = 0;
  // Canonical codes: those of each length follow on from the last of the
  // length before, shifted by one bit.
  for (int length = 1; length <= 16; ++length) {
    const int count = counts[length - 1];
    if (code + count > (std::int32_t{1} << length)) return false;
    if (index + static_cast<std::size_t>(count) > symbolCount) return false;
    indexOffset_[length] = static_cast<std::int32_t>(index) - code;
    code += count;
    index += static_cast<std::size_t>(count);
    if (count != 0) maxCode_[length] = code - 1;
    code <<= 1;
  }
  std::copy(counts, counts + 16, counts_.begin());
  std::copy(symbols, symbols + index, symbols_.begin());
  return true;
}

void HuffmanTable::Prepare(bool skipping) {
  if (!fastMade_) BuildFast();
  if (skipping && !skipsMade_) BuildSkips();
}

void HuffmanTable::BuildFast() {
  fast_.fill(0);
  std::int32_t code = 0;
  std::size_t index = 0;
  for (int length = 1; length <= kFastBits; ++length) {
    const int spare = kFastBits - length;
    for (int i = 0; i < counts_[static_cast<std::size_t>(length - 1)]; ++i, ++code, ++index) {
      const auto entry = static_cast<std::uint16_t>(symbols_[index] << 4 | length);
      for (std::int32_t low = 0; low < (std::int32_t{1} << spare); ++low) {
        fast_[static_cast<std::size_t>(code << spare | low)] = entry;
      }
    }
    code <<= 1;
  }
  fastMade_ = true;
}

void HuffmanTable::BuildSkips() {
  constexpr std::uint32_t kMask = (1u << kFastBits) - 1;
  for (std::uint32_t next = 0; next <= kMask; ++next) {
    const std::uint16_t first = fast_[next];
    if (first == 0) {
      skip_[next] = 0;
      continue;
    }
    const int firstBits = (first & 0x0F) + ExtraBits(first >> 4);
    const int firstAdvance = Advance(first >> 4);
    std::uint32_t entry = static_cast<std::uint32_t>(firstAdvance << 5 | firstBits);
    if (firstAdvance < 64 && firstBits < kFastBits) {
      // The code after the first coefficient, if it lies wholly in these bits.
      const std::uint16_t second = fast_[(next << firstBits) & kMask];
      if (second != 0 && (second & 0x0F) <= kFastBits - firstBits) {
        const int bothBits = firstBits + (second & 0x0F) + ExtraBits(second >> 4);
        const int bothAdvance = firstAdvance + Advance(second >> 4);
        entry |= static_cast<std::uint32_t>(bothAdvance << 18 | bothBits << 12);
      }
    }
    skip_[next] = entry;
  }
  skipsMade_ = true;
}

int HuffmanTable::DecodeLong(std::uint32_t next, int& length) const {
  for (length = kFastBits + 1; length <= 16; ++length) {
    const auto code = static_cast<std::int32_t>(next >> (16 - length));
    if (code <= maxCode_[length]) return symbols_[static_cast<std::size_t>(code + indexOffset_[length])];
  }
  return -1;
}

}  // namespace jpeg
