// Where bytes come from and where they go: the file handles of the Win32 layer
// and the memory of tests and benchmarks both stand behind these. No platform
// headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Where bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes into buf; returns fewer than n only at the end of the data.
  virtual std::size_t Read(void* buf, std::size_t n) = 0;
};

// Bytes read at any offset, for readers that jump over what they need not see
// or read a file from its end.
class RandomAccessSource {
 public:
  virtual ~RandomAccessSource() = default;
  // Reads up to `count` bytes at `offset` into `buffer`; fewer only at the end
  // of the data (0 past it or on failure).
  virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

// Bytes held in memory, from the first; they must outlive the source. Tests,
// fuzz targets and benchmarks hand their pictures over in this way.
class MemorySource : public ByteSource, public RandomAccessSource {
 public:
  MemorySource(const void* data, std::size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
  // Any container of contiguous bytes with data() and size().
  template <class Bytes>
  explicit MemorySource(const Bytes& bytes) : MemorySource(bytes.data(), bytes.size()) {}

  std::size_t Read(void* buf, std::size_t n) override {
    if (n > size_ - at_) n = size_ - at_;
    if (n != 0) std::memcpy(buf, data_ + at_, n);
    at_ += n;
    return n;
  }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    if (offset >= size_) return 0;
    const std::size_t at = static_cast<std::size_t>(offset);
    if (count > size_ - at) count = size_ - at;
    if (count != 0) std::memcpy(buffer, data_ + at, count);
    return count;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Where bytes go to.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all n bytes or throws.
  virtual void Write(const void* buf, std::size_t n) = 0;
};
