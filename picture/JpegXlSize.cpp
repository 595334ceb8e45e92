// JPEG XL: the codestream's signature (FF 0A), then its size header, a few
// fields of bits read from the lowest bit of each byte up. The codestream lies
// bare in the file or in the container's first codestream box: `jxlc`, or the
// first of the `jxlp` boxes that hold it in parts, each after a 4-byte index.
#include <algorithm>
#include <cstring>

#include "picture/FormatSizes.h"
#include "picture/HeaderBytes.h"
#include "picture/IsoBoxes.h"

namespace {

// The codestream's signature and its longest size header (16 + 1 + 2 * (2 + 30)
// + 3 bits) fit in 11 bytes; the container's signature box takes 12.
constexpr std::size_t kHeadBytes = 12;

class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), bits_(size * 8) {}

  // The next `count` bits (at most 30), the first read the lowest; nothing past the end.
  std::optional<std::uint32_t> Bits(int count) {
    if (bits_ - at_ < static_cast<std::size_t>(count)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at_) value |= static_cast<std::uint32_t>(data_[at_ / 8] >> (at_ % 8) & 1) << i;
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t bits_;
  std::size_t at_ = 0;
};

// One side: in eighths of 1 to 32 when the picture is small, else 1 more than
// a field of 9, 13, 18 or 30 bits, as a 2-bit selector says.
std::optional<std::uint32_t> Side(BitReader& in, bool small) {
  if (small) {
    const std::optional<std::uint32_t> eighths = in.Bits(5);
    if (!eighths) return std::nullopt;
    return (*eighths + 1) * 8;
  }
  static const int kFieldBits[] = {9, 13, 18, 30};
  const std::optional<std::uint32_t> selector = in.Bits(2);
  if (!selector) return std::nullopt;
  const std::optional<std::uint32_t> value = in.Bits(kFieldBits[*selector]);
  if (!value) return std::nullopt;
  return *value + 1;
}

// The size header: whether the picture is small, its height, then a width
// either given by one of seven fixed ratios to the height or stated itself.
std::optional<PictureSize> ReadSizeHeader(const std::uint8_t* head, std::size_t size) {
  if (size < 2 || head[0] != 0xFF || head[1] != 0x0A) return std::nullopt;
  static const struct {
    std::uint64_t numerator;
    std::uint64_t denominator;
  } kRatios[] = {{1, 1}, {12, 10}, {4, 3}, {3, 2}, {16, 9}, {5, 4}, {2, 1}};
  BitReader in(head + 2, size - 2);
  const std::optional<std::uint32_t> small = in.Bits(1);
  if (!small) return std::nullopt;
  const std::optional<std::uint32_t> height = Side(in, *small != 0);
  const std::optional<std::uint32_t> ratio = in.Bits(3);
  if (!height || !ratio) return std::nullopt;
  if (*ratio != 0) {
    const auto& r = kRatios[*ratio - 1];
    return StatedSize(*height * r.numerator / r.denominator, *height);
  }
  const std::optional<std::uint32_t> width = Side(in, *small != 0);
  if (!width) return std::nullopt;
  return StatedSize(*width, *height);
}

}  // namespace

std::optional<PictureSize> ReadJpegXlSize(PictureBytes& bytes) {
  std::uint8_t head[kHeadBytes];
  const std::size_t got = bytes.ReadAt(0, head, sizeof head);
  if (got >= 2 && head[0] == 0xFF && head[1] == 0x0A) return ReadSizeHeader(head, got);
  if (got < 12 || std::memcmp(head, "\0\0\0\x0CJXL \r\n\x87\n", 12) != 0) return std::nullopt;
  const std::optional<Box> codestream = FindBox(bytes, 0, kUnbounded, BoxType("jxlc"), BoxType("jxlp"));
  if (!codestream) return std::nullopt;
  const std::uint64_t start = codestream->content + (codestream->type == BoxType("jxlp") ? 4 : 0);
  if (start >= codestream->end) return std::nullopt;
  const std::size_t within = static_cast<std::size_t>(std::min<std::uint64_t>(codestream->end - start, kHeadBytes));
  return ReadSizeHeader(head, bytes.ReadAt(start, head, within));
}
