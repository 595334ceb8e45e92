#include "capture/ContentChecksum.h"

#include <emmintrin.h>

#include <cstring>

namespace {

// Spreads every bit of the value over the result (a multiplication by an odd
// constant, and its high bits folded back).
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash = (hash ^ value) * 0x9E3779B97F4A7C15ULL;
  return hash ^ (hash >> 29);
}

}  // namespace

void ContentChecksum::Add(const void* data, std::size_t size) {
  if (size == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  total_ += size;
  if (pendingSize_ > 0) {
    const std::size_t taken = size < kBlock - pendingSize_ ? size : kBlock - pendingSize_;
    std::memcpy(pending_ + pendingSize_, bytes, taken);
    pendingSize_ += taken;
    bytes += taken;
    size -= taken;
    if (pendingSize_ < kBlock) return;
    AddBlocks(pending_, 1);
    pendingSize_ = 0;
  }
  AddBlocks(bytes, size / kBlock);
  pendingSize_ = size % kBlock;
  if (pendingSize_ > 0) std::memcpy(pending_, bytes + size - pendingSize_, pendingSize_);
}

std::uint64_t ContentChecksum::Value() const {
  std::uint64_t hash = Mix(0, total_);
  for (std::size_t lane = 0; lane < kLanes; ++lane) hash = Mix(Mix(hash, sums_[lane]), weighted_[lane]);
  for (std::size_t i = 0; i < pendingSize_; ++i) hash = Mix(hash, pending_[i]);
  return hash;
}

// SSE2 is part of every processor that runs a Windows of today; the 32-bit
// build does not assume it elsewhere, so this function asks for it alone.
__attribute__((target("sse2"))) void ContentChecksum::AddBlocks(const std::uint8_t* data, std::size_t blocks) {
  auto* sums = reinterpret_cast<__m128i*>(sums_);
  auto* weighted = reinterpret_cast<__m128i*>(weighted_);
  __m128i s0 = _mm_loadu_si128(sums), s1 = _mm_loadu_si128(sums + 1);
  __m128i s2 = _mm_loadu_si128(sums + 2), s3 = _mm_loadu_si128(sums + 3);
  __m128i w0 = _mm_loadu_si128(weighted), w1 = _mm_loadu_si128(weighted + 1);
  __m128i w2 = _mm_loadu_si128(weighted + 2), w3 = _mm_loadu_si128(weighted + 3);
  const auto* block = reinterpret_cast<const __m128i*>(data);
  for (std::size_t i = 0; i < blocks; ++i, block += 4) {
    s0 = _mm_add_epi64(s0, _mm_loadu_si128(block));
    s1 = _mm_add_epi64(s1, _mm_loadu_si128(block + 1));
    s2 = _mm_add_epi64(s2, _mm_loadu_si128(block + 2));
    s3 = _mm_add_epi64(s3, _mm_loadu_si128(block + 3));
    w0 = _mm_add_epi64(w0, s0);
    w1 = _mm_add_epi64(w1, s1);
    w2 = _mm_add_epi64(w2, s2);
    w3 = _mm_add_epi64(w3, s3);
  }
  _mm_storeu_si128(sums, s0), _mm_storeu_si128(sums + 1, s1);
  _mm_storeu_si128(sums + 2, s2), _mm_storeu_si128(sums + 3, s3);
  _mm_storeu_si128(weighted, w0), _mm_storeu_si128(weighted + 1, w1);
  _mm_storeu_si128(weighted + 2, w2), _mm_storeu_si128(weighted + 3, w3);
}
