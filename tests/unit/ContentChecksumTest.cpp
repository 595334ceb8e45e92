#include "capture/ContentChecksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint64_t ChecksumOf(const Bytes& bytes, std::size_t piece) {
  ContentChecksum checksum;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    checksum.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  }
  return checksum.Value();
}

Bytes Picture(std::size_t size) {
  Bytes bytes(size);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

TEST(ContentChecksum, PiecesOfAnySizeGiveTheChecksumOfTheWhole) {
  // Around the 64-byte block: a tail alone, blocks and a tail, pieces that
  // straddle blocks, and empty pieces between them.
  for (const std::size_t size : {0u, 1u, 63u, 64u, 65u, 1000u, 262144u + 7u}) {
    const Bytes bytes = Picture(size);
    const std::uint64_t whole = ChecksumOf(bytes, bytes.size() + 1);
    for (const std::size_t piece : {1u, 7u, 64u, 100u, 4096u}) {
      EXPECT_EQ(ChecksumOf(bytes, piece), whole) << size << " in pieces of " << piece;
    }
    ContentChecksum withEmpty;
    withEmpty.Add(bytes.data(), bytes.size() / 2);
    withEmpty.Add(nullptr, 0);
    withEmpty.Add(bytes.data() + bytes.size() / 2, bytes.size() - bytes.size() / 2);
    EXPECT_EQ(withEmpty.Value(), whole) << size;
  }
}

TEST(ContentChecksum, TellsApartPicturesOfTheSameSize) {
  const Bytes picture = Picture(100000);
  std::set<std::uint64_t> seen{ChecksumOf(picture, 4096)};
  std::vector<Bytes> others;
  // One bit anywhere: first and last byte, in the tail, in each lane.
  for (const std::size_t at : {0u, 1u, 8u, 63u, 64u, 50000u, 99967u, 99999u}) {
    others.push_back(picture);
    others.back()[at] ^= 1;
  }
  // Two words that swap their places, in two lanes of a block and in one lane
  // of two blocks: the sums of the bytes alone would stay the same.
  others.push_back(picture);
  std::swap_ranges(others.back().begin(), others.back().begin() + 8, others.back().begin() + 8);
  others.push_back(picture);
  std::swap_ranges(others.back().begin(), others.back().begin() + 8, others.back().begin() + 64);
  // A change that the next block takes back in the same lane.
  Bytes level = picture;
  level[128] = level[192] = 100;
  others.push_back(level);
  level[128] = 101;
  level[192] = 99;
  others.push_back(level);
  // Zeros of other lengths, which leave every sum at zero.
  others.push_back(Bytes(100000, 0));
  others.push_back(Bytes(100001, 0));
  others.push_back(Bytes(64, 0));
  for (const Bytes& other : others) {
    EXPECT_TRUE(seen.insert(ChecksumOf(other, 4096)).second) << "a checksum taken twice, at " << seen.size();
  }
}

}  // namespace
