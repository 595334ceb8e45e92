// Where bytes come from and where they go: the file handles of the Win32 layer
// and the memory of tests and benchmarks both stand behind these. No platform
// headers.
#pragma once

#include <cstddef>
#include <cstring>

// Where bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes into buf; returns fewer than n only at the end of the data.
  virtual std::size_t Read(void* buf, std::size_t n) = 0;
};

// Bytes held in memory, from the first; they must outlive the source. Tests,
// fuzz targets and benchmarks hand their pictures over in this way.
class MemorySource : public ByteSource {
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
