// The bytes of a JPEG file as the reader takes them: from its source in chunks
// of a fixed size, so that nothing the file claims decides how much is held.
// No platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/ByteStream.h"

namespace jpeg {

// What NextMarker and the scan's bit reader give when the data ends.
constexpr int kEndOfData = -1;

class Input {
 public:
  explicit Input(ByteSource& source);

  // The next byte, or kEndOfData.
  int Byte() {
    if (at_ == end_ && !Refill()) return kEndOfData;
    return buffer_[at_++];
  }
  // The bytes read from the source and not yet taken (none when all are taken),
  // for a caller that takes several at once with Advance.
  const std::uint8_t* Buffered() const { return buffer_.get() + at_; }
  std::size_t BufferedCount() const { return end_ - at_; }
  void Advance(std::size_t n) { at_ += n; }
  // Steps over n bytes; false when the data ends first.
  bool Skip(std::size_t n);
  // Appends the next n bytes to `out`; false when the data ends first (`out`
  // then holds what there was), so `out` grows only by bytes that exist.
  bool Append(std::vector<std::uint8_t>& out, std::size_t n);
  // Steps to the next marker (FF followed by a code other than 00, after any
  // fill bytes FF) and returns its code, or kEndOfData.
  int NextMarker();

 private:
  bool Refill();

  ByteSource& source_;
  std::unique_ptr<std::uint8_t[]> buffer_;  // kChunkBytes, filled from the source as reading goes
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace jpeg
