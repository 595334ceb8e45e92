// Where bytes come from and where they go: the file handles of the Win32 layer
// and the memory of tests and benchmarks both stand behind these. No platform
// headers.
#pragma once

#include <cstddef>

// Where bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes into buf; returns fewer than n only at the end of the data.
  virtual std::size_t Read(void* buf, std::size_t n) = 0;
};

// Where bytes go to.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all n bytes or throws.
  virtual void Write(const void* buf, std::size_t n) = 0;
};
