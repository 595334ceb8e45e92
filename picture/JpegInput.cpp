#include "picture/JpegInput.h"

#include <algorithm>
#include <cstring>

namespace jpeg {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

}  // namespace

Input::Input(ByteSource& source) : source_(source), buffer_(new std::uint8_t[kChunkBytes]) {}

bool Input::Refill() {
  if (ended_) return false;
  at_ = 0;
  end_ = source_.Read(buffer_.get(), kChunkBytes);
  // A source returns fewer bytes than asked only at its end.
  if (end_ < kChunkBytes) ended_ = true;
  return end_ != 0;
}

bool Input::Skip(std::size_t n) {
  while (n != 0) {
    if (at_ == end_ && !Refill()) return false;
    const std::size_t step = std::min(n, end_ - at_);
    at_ += step;
    n -= step;
  }
  return true;
}

bool Input::Append(std::vector<std::uint8_t>& out, std::size_t n) {
  while (n != 0) {
    if (at_ == end_ && !Refill()) return false;
    const std::size_t step = std::min(n, end_ - at_);
    out.insert(out.end(), buffer_.get() + at_, buffer_.get() + at_ + step);
    at_ += step;
    n -= step;
  }
  return true;
}

int Input::NextMarker() {
  for (;;) {
    if (at_ == end_ && !Refill()) return kEndOfData;
    const void* mark = std::memchr(buffer_.get() + at_, 0xFF, end_ - at_);
    if (mark == nullptr) {
      at_ = end_;
      continue;
    }
    at_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - buffer_.get()) + 1;
    int code = Byte();
    while (code == 0xFF) code = Byte();
    if (code == kEndOfData) return kEndOfData;
    // FF 00 is a data byte FF, not a marker.
    if (code != 0x00) return code;
  }
}

}  // namespace jpeg
