// A Huffman table of a JPEG file (DHT) and the decoding of its symbols: codes
// of up to 11 bits by one table lookup, longer ones code length by code length.
// The lookup tables are made when a scan first needs them: a file may define
// many tables it never uses for anything this reader decodes. No platform
// headers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "picture/JpegBits.h"

namespace jpeg {

class HuffmanTable {
 public:
  // From the number of codes of each length 1 to 16 and the symbols in code
  // order; false when the counts make no prefix code or the symbols are too few.
  bool Build(const std::uint8_t (&counts)[16], const std::uint8_t* symbols, std::size_t symbolCount);
  // Makes the lookup tables for Decode, and for SkipCoefficients too when
  // `skipping`; each once after Build.
  void Prepare(bool skipping);

  // The next symbol, taken from `bits`, which has at least 16 bits available;
  // -1 for bits that start no code of the table.
  int Decode(BlockBits& bits) const {
    const std::uint16_t entry = fast_[bits.Peek(kFastBits)];
    if (entry != 0) {
      bits.Skip(entry & 0x0F);
      return entry >> 4;
    }
    return TakeLong(bits);
  }

  // For an AC table: steps over the coefficients of a block from position k
  // on, their codes and extra bits, without working out their values, and
  // returns the new position (64 or more once the block ends), or -1 for bits
  // that start no code. `bits` has at least 31 bits available. One lookup
  // takes two coefficients where both codes lie in the next kFastBits bits.
  int SkipCoefficients(BlockBits& bits, int k) const {
    const std::uint32_t entry = skip_[bits.Peek(kFastBits)];
    if (entry != 0) {
      const int first = (entry >> 5) & 0x7F;
      // The second only while the block goes on after the first.
      if (entry >> 12 != 0 && k + first < 64) {
        bits.Skip((entry >> 12) & 0x3F);
        return k + static_cast<int>(entry >> 18);
      }
      bits.Skip(entry & 0x1F);
      return k + first;
    }
    const int symbol = TakeLong(bits);
    if (symbol < 0) return -1;
    bits.Skip(ExtraBits(symbol));
    return k + Advance(symbol);
  }

 private:
  static constexpr int kFastBits = 11;

  // An AC symbol is a run of zeros (high four bits) and the size of the
  // coefficient after them (low four bits), whose value follows in that many bits.
  static int ExtraBits(int symbol) { return symbol & 0x0F; }
  static int Advance(int symbol) {
    // Size 0: sixteen zeros for run 15, else the end of the block.
    if (ExtraBits(symbol) == 0) return symbol >> 4 == 15 ? 16 : 64;
    return (symbol >> 4) + 1;
  }

  void BuildFast();
  // Fills skip_ from fast_.
  void BuildSkips();

  int TakeLong(BlockBits& bits) const {
    int length = 0;
    const int symbol = DecodeLong(bits.Peek(16), length);
    if (symbol >= 0) bits.Skip(length);
    return symbol;
  }
  // The symbol whose code of more than kFastBits bits starts `next` (the next
  // 16 bits), and the code's length; -1 when there is none.
  int DecodeLong(std::uint32_t next, int& length) const;

  // By the next kFastBits bits: the symbol (times 16) plus its code length, or
  // 0 where the code is longer.
  std::array<std::uint16_t, 1u << kFastBits> fast_{};
  // For SkipCoefficients, by the next kFastBits bits, in bit fields from the
  // lowest: the first coefficient's code and extra bits together (5 bits) and
  // how far it moves along the block (7 bits); then the same for the first two
  // together (6 and 8 bits), or 0 where the second code is not in those bits.
  // 0 where the first code is longer.
  std::array<std::uint32_t, 1u << kFastBits> skip_{};
  // For each code length: the largest code of that length (-1 for none), and
  // what is added to a code of that length to give its symbol's index.
  std::array<std::int32_t, 17> maxCode_{};
  std::array<std::int32_t, 17> indexOffset_{};
  std::array<std::uint8_t, 256> symbols_{};
  std::array<std::uint8_t, 16> counts_{};
  bool fastMade_ = false;
  bool skipsMade_ = false;
};

}  // namespace jpeg
