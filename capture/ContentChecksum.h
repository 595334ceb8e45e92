// A 64-bit checksum of a file's bytes, taken in the same pass as its copy, that
// tells pictures of the same size apart without reading an earlier archive
// again. It is a filter, not a proof: equal checksums are confirmed by comparing
// the bytes, so a collision costs a read, never a picture. Two sums per lane of
// eight bytes (the bytes, and the running total of those sums, which weighs each
// word by its place) over eight lanes, added with the processor's vector unit:
// fast enough to hide in the copy's reading and writing. No platform headers.
#pragma once

#include <cstddef>
#include <cstdint>

class ContentChecksum {
 public:
  // The next bytes of the file, in pieces of any size.
  void Add(const void* data, std::size_t size);
  // The checksum of all bytes added so far.
  std::uint64_t Value() const;

 private:
  static constexpr std::size_t kBlock = 64;
  static constexpr std::size_t kLanes = kBlock / 8;

  void AddBlocks(const std::uint8_t* data, std::size_t blocks);

  std::uint64_t sums_[kLanes] = {};
  std::uint64_t weighted_[kLanes] = {};
  std::uint8_t pending_[kBlock] = {};  // the start of a block that the next piece goes on with
  std::size_t pendingSize_ = 0;
  std::uint64_t total_ = 0;
};
