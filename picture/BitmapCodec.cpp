#include "picture/BitmapCodec.h"

#include <algorithm>
#include <cstring>

namespace bmp {
namespace {

constexpr std::uint16_t kFileType = 0x4D42;  // "BM"
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kMaskBytes = 12;
// Longer info headers carry the three masks right after their first 40 bytes.
constexpr std::uint32_t kInfoHeaderWithMasksBytes = kInfoHeaderBytes + kMaskBytes;
constexpr std::uint32_t kMaxColorEntries = 256;
constexpr std::size_t kPassChunkBytes = 64 * 1024;

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t GetSigned32(const std::uint8_t* p) {
  // Two's complement without relying on an implementation-defined conversion.
  const std::uint32_t u = Get32(p);
  return u < 0x80000000u ? static_cast<std::int32_t>(u) : -static_cast<std::int32_t>(~u) - 1;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

void PutSigned32(std::vector<std::uint8_t>& out, std::int32_t v) { Put32(out, static_cast<std::uint32_t>(v)); }

[[noreturn]] void Fail(LoadFailure failure) { throw BitmapLoadError(failure); }

bool IsValidBitCount(std::uint32_t bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

std::uint32_t FullTableEntries(std::uint32_t bpp) { return bpp <= 8 ? 1u << bpp : 0u; }

// Whether bytes passed over join the copy of what was read.
enum class Passed { Kept, Dropped };

// Reads header bytes from the source and keeps a copy of every byte it takes
// (and of passed bytes when asked), so that a file written back unchanged can
// be written from its first byte.
class HeaderReader {
 public:
  explicit HeaderReader(ByteSource& src) : src_(src) {}

  // Reads up to n bytes; fewer only where the source ends.
  std::size_t TakeSome(std::uint8_t* dst, std::size_t n) {
    const std::size_t got = src_.Read(dst, n);
    consumed_.insert(consumed_.end(), dst, dst + got);
    return got;
  }

  // Reads exactly n bytes; a source that ends first is a read error.
  void Take(std::uint8_t* dst, std::size_t n) {
    if (TakeSome(dst, n) < n) Fail(LoadFailure::ReadError);
  }

  // Reads n bytes without looking at them, keeping them only when asked; the
  // copy grows with what the source really holds, not with n. Returns how many
  // bytes there were.
  std::uint64_t Pass(std::uint64_t n, Passed passedBytes) {
    std::vector<std::uint8_t> scratch;
    std::uint64_t passed = 0;
    while (passed < n) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - passed, kPassChunkBytes));
      std::size_t got;
      if (passedBytes == Passed::Kept) {
        const std::size_t at = consumed_.size();
        consumed_.resize(at + want);
        got = src_.Read(consumed_.data() + at, want);
        consumed_.resize(at + got);
      } else {
        scratch.resize(want);
        got = src_.Read(scratch.data(), want);
      }
      passed += got;
      if (got < want) break;
    }
    return passed;
  }

  std::vector<std::uint8_t> TakeConsumed() { return std::move(consumed_); }

 private:
  ByteSource& src_;
  std::vector<std::uint8_t> consumed_;
};

// The facts of the info header that decide how the rest of the file is read.
struct Layout {
  BitmapHeaders::Form form = BitmapHeaders::Form::Windows;
  Picture picture;
  std::uint32_t infoBytes = 0;
  std::uint32_t entries = 0;     // colour table entries in the file
  std::uint32_t entryBytes = 4;  // 3 in the core-header form
  std::uint32_t declaredImageSize = 0;
  std::uint64_t tableEnd = 0;  // file offset just past the colour table
  std::uint64_t gap = 0;       // bytes between the table and the pixel data
};

Layout ParseCoreHeader(const std::uint8_t* info) {
  Layout l;
  l.form = BitmapHeaders::Form::Os2;
  l.infoBytes = kCoreHeaderBytes;
  l.entryBytes = 3;
  const std::uint16_t width = Get16(info + 4);
  const std::uint16_t height = Get16(info + 6);
  const std::uint16_t planes = Get16(info + 8);
  const std::uint16_t bpp = Get16(info + 10);
  if (planes != 1 || !IsValidBitCount(bpp) || width == 0 || height == 0) Fail(LoadFailure::Invalid);
  l.picture.width = width;
  l.picture.height = height;
  l.picture.bitsPerPixel = bpp;
  l.entries = FullTableEntries(bpp);
  return l;
}

Layout ParseInfoHeader(const std::uint8_t* info, std::uint32_t infoBytes) {
  Layout l;
  l.infoBytes = infoBytes;
  Picture& p = l.picture;
  p.width = GetSigned32(info + 4);
  p.height = GetSigned32(info + 8);
  const std::uint16_t planes = Get16(info + 12);
  const std::uint16_t bpp = Get16(info + 14);
  const std::uint32_t compression = Get32(info + 16);
  l.declaredImageSize = Get32(info + 20);
  p.xPelsPerMeter = GetSigned32(info + 24);
  p.yPelsPerMeter = GetSigned32(info + 28);
  const std::uint32_t colorsUsed = Get32(info + 32);
  p.colorsImportant = Get32(info + 36);

  if (planes != 1 || !IsValidBitCount(bpp) || p.width <= 0 || p.height == 0) Fail(LoadFailure::Invalid);
  p.bitsPerPixel = bpp;
  switch (compression) {
    case static_cast<std::uint32_t>(Compression::None):
      break;
    case static_cast<std::uint32_t>(Compression::Rle8):
    case static_cast<std::uint32_t>(Compression::Rle4):
      // Run-length rows cannot run from the top down.
      if (bpp != (compression == static_cast<std::uint32_t>(Compression::Rle8) ? 8 : 4) || p.TopDown()) {
        Fail(LoadFailure::Invalid);
      }
      l.form = BitmapHeaders::Form::Verbatim;
      break;
    case static_cast<std::uint32_t>(Compression::BitFields):
      // The masks follow a 40-byte header or sit in a longer one that has room for them.
      if ((bpp != 16 && bpp != 32) || (infoBytes != kInfoHeaderBytes && infoBytes < kInfoHeaderWithMasksBytes)) {
        Fail(LoadFailure::Invalid);
      }
      break;
    default:
      Fail(LoadFailure::Invalid);
  }
  p.compression = static_cast<Compression>(compression);
  if (colorsUsed > kMaxColorEntries) Fail(LoadFailure::Invalid);
  l.entries = colorsUsed != 0 ? colorsUsed : FullTableEntries(bpp);
  return l;
}

// Rows times the row length, each row padded to whole 32-bit words; the pixel
// data's size where the header gives none. Pictures beyond the limit are refused.
std::uint32_t PixelDataBytes(const Layout& l) {
  const Picture& p = l.picture;
  const std::uint64_t rowBytes = RowBytes(p);
  const std::int64_t height = p.height;
  const auto rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  if (rowBytes > kMaxPixelBytes / rows) Fail(LoadFailure::Invalid);
  if (l.declaredImageSize > kMaxPixelBytes) Fail(LoadFailure::Invalid);
  return l.declaredImageSize != 0 ? l.declaredImageSize : static_cast<std::uint32_t>(rowBytes * rows);
}

bool MasksFollowHeader(const Layout& l) {
  return l.picture.compression == Compression::BitFields && l.infoBytes == kInfoHeaderBytes;
}

// Reads the first 12 or 40 bytes of the info header and makes every check that
// the headers allow, so that what follows can only run short.
Layout ReadLayout(HeaderReader& in, std::uint32_t dataOffset) {
  std::uint8_t info[kInfoHeaderBytes];
  in.Take(info, 4);
  const std::uint32_t infoBytes = Get32(info);
  Layout l;
  if (infoBytes == kCoreHeaderBytes) {
    in.Take(info + 4, kCoreHeaderBytes - 4);
    l = ParseCoreHeader(info);
  } else if (infoBytes >= kInfoHeaderBytes) {
    in.Take(info + 4, kInfoHeaderBytes - 4);
    l = ParseInfoHeader(info, infoBytes);
  } else {
    Fail(LoadFailure::Invalid);
  }
  l.picture.imageSize = PixelDataBytes(l);
  l.tableEnd = kFileHeaderBytes + static_cast<std::uint64_t>(infoBytes) + (MasksFollowHeader(l) ? kMaskBytes : 0) +
               static_cast<std::uint64_t>(l.entries) * l.entryBytes;
  l.gap = dataOffset > l.tableEnd ? dataOffset - l.tableEnd : 0;
  if (l.gap > kMaxPixelBytes) Fail(LoadFailure::Invalid);
  return l;
}

// Reads the rest of the info header, the masks and the colour table. A bit-field
// picture's masks come first: right after a 40-byte header, or as the first bytes
// beyond 40 of a longer one.
void ReadMasksAndTable(HeaderReader& in, Layout& l) {
  Picture& p = l.picture;
  std::uint64_t moreInfoBytes = l.infoBytes - (l.form == BitmapHeaders::Form::Os2 ? kCoreHeaderBytes : kInfoHeaderBytes);
  if (p.compression == Compression::BitFields) {
    std::uint8_t masks[kMaskBytes];
    in.Take(masks, kMaskBytes);
    for (std::size_t i = 0; i < p.masks.size(); ++i) p.masks[i] = Get32(masks + 4 * i);
    if (!MasksFollowHeader(l)) moreInfoBytes -= kMaskBytes;
  }
  // Run-length files are written back whole, so their header is kept as read.
  const Passed passed = l.form == BitmapHeaders::Form::Verbatim ? Passed::Kept : Passed::Dropped;
  if (in.Pass(moreInfoBytes, passed) < moreInfoBytes) Fail(LoadFailure::ReadError);

  std::uint8_t table[kMaxColorEntries * 4];
  in.Take(table, static_cast<std::size_t>(l.entries) * l.entryBytes);
  p.colorTable.resize(l.entries);
  for (std::uint32_t i = 0; i < l.entries; ++i) {
    const std::uint8_t* e = table + static_cast<std::size_t>(i) * l.entryBytes;
    p.colorTable[i] = ColorEntry{e[0], e[1], e[2], l.entryBytes == 4 ? e[3] : std::uint8_t{0}};
  }
}

// The file header, for pixel data that starts at the given offset; the
// headers and colour table that follow are the caller's to append.
std::vector<std::uint8_t> FileHeader(const Picture& p, std::uint32_t offset) {
  std::vector<std::uint8_t> h;
  h.reserve(offset);
  Put16(h, kFileType);
  Put32(h, offset + p.imageSize);
  Put16(h, 0);
  Put16(h, 0);
  Put32(h, offset);
  return h;
}

std::vector<std::uint8_t> WindowsHead(const Picture& p) {
  const bool masks = p.compression == Compression::BitFields;
  const auto entries = static_cast<std::uint32_t>(p.colorTable.size());
  std::vector<std::uint8_t> h =
      FileHeader(p, kFileHeaderBytes + kInfoHeaderBytes + (masks ? kMaskBytes : 0) + 4 * entries);
  Put32(h, kInfoHeaderBytes);
  PutSigned32(h, p.width);
  PutSigned32(h, p.height);
  Put16(h, 1);
  Put16(h, p.bitsPerPixel);
  Put32(h, static_cast<std::uint32_t>(p.compression));
  Put32(h, p.imageSize);
  PutSigned32(h, p.xPelsPerMeter);
  PutSigned32(h, p.yPelsPerMeter);
  Put32(h, entries);
  Put32(h, p.colorsImportant);
  if (masks) {
    for (std::uint32_t m : p.masks) Put32(h, m);
  }
  for (const ColorEntry& e : p.colorTable) h.insert(h.end(), {e.blue, e.green, e.red, e.reserved});
  return h;
}

std::vector<std::uint8_t> Os2Head(const Picture& p) {
  const auto entries = static_cast<std::uint32_t>(p.colorTable.size());
  std::vector<std::uint8_t> h = FileHeader(p, kFileHeaderBytes + kCoreHeaderBytes + 3 * entries);
  Put32(h, kCoreHeaderBytes);
  Put16(h, static_cast<std::uint32_t>(p.width));
  Put16(h, static_cast<std::uint32_t>(p.height));
  Put16(h, 1);
  Put16(h, p.bitsPerPixel);
  for (const ColorEntry& e : p.colorTable) h.insert(h.end(), {e.blue, e.green, e.red});
  return h;
}

}  // namespace

const char* BitmapLoadError::what() const noexcept {
  return failure_ == LoadFailure::Invalid ? "not a valid bitmap" : "bitmap data ends early";
}

std::uint64_t RowBytes(const Picture& picture) {
  return (static_cast<std::uint64_t>(picture.width) * picture.bitsPerPixel + 31) / 32 * 4;
}

bool Picture::operator==(const Picture& o) const {
  return width == o.width && height == o.height && bitsPerPixel == o.bitsPerPixel && compression == o.compression &&
         imageSize == o.imageSize && xPelsPerMeter == o.xPelsPerMeter && yPelsPerMeter == o.yPelsPerMeter &&
         colorsImportant == o.colorsImportant && masks == o.masks && colorTable == o.colorTable;
}

BitmapHeaders ReadBitmapHeaders(ByteSource& src) {
  HeaderReader in(src);
  std::uint8_t fileHeader[kFileHeaderBytes];
  const std::size_t got = in.TakeSome(fileHeader, kFileHeaderBytes);
  if (got == 0) return BitmapHeaders{};
  if (got < kFileHeaderBytes) Fail(LoadFailure::ReadError);
  if (Get16(fileHeader) != kFileType) Fail(LoadFailure::Invalid);

  Layout l = ReadLayout(in, Get32(fileHeader + 10));
  ReadMasksAndTable(in, l);

  BitmapHeaders h;
  h.form = l.form;
  if (l.form == BitmapHeaders::Form::Verbatim) {
    // The gap stays in the source: it is copied with the rest.
    h.head = in.TakeConsumed();
    h.pixelOffset = l.tableEnd + l.gap;
  } else {
    // A source that ends inside the gap leaves nothing for the pixel data, which
    // then comes out as zeros.
    in.Pass(l.gap, Passed::Dropped);
    h.head = l.form == BitmapHeaders::Form::Os2 ? Os2Head(l.picture) : WindowsHead(l.picture);
    h.pixelBytes = l.picture.imageSize;
    h.pixelOffset = h.head.size();
  }
  h.picture = std::move(l.picture);
  return h;
}

void WriteBitmap(const BitmapHeaders& headers, ByteSource& rest, ByteSink& out, std::size_t chunkBytes) {
  if (headers.form == BitmapHeaders::Form::Empty) return;
  const bool verbatim = headers.form == BitmapHeaders::Form::Verbatim;
  // The head goes out in the first chunk, with the data after it filling the
  // chunk up: every later write starts at a multiple of the chunk size in the
  // file, and one write fewer.
  const std::uint64_t whole = verbatim ? UINT64_MAX : headers.head.size() + headers.pixelBytes;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(
      std::min<std::uint64_t>(whole, std::max<std::size_t>({chunkBytes, headers.head.size(), 1}))));
  std::copy(headers.head.begin(), headers.head.end(), chunk.begin());
  std::size_t filled = headers.head.size();
  for (std::uint64_t left = whole - filled;;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size() - filled));
    std::size_t got = rest.Read(chunk.data() + filled, want);
    if (!verbatim) {
      // Pixel data missing at the end of the source is zero.
      std::memset(chunk.data() + filled + got, 0, want - got);
      got = want;
    }
    if (filled + got != 0) out.Write(chunk.data(), filled + got);
    left -= got;
    if (got < want || left == 0) return;
    filled = 0;
  }
}

}  // namespace bmp
