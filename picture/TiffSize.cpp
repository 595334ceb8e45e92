// TIFF, BigTIFF and JPEG XR: a header that points to a directory of tagged
// entries, whose first directory holds the picture's width and height.
#include <cstring>
#include <vector>

#include "picture/FormatSizes.h"
#include "picture/HeaderBytes.h"

namespace {

// Entries looked at in a directory: tags come in ascending order, and the
// sizes (256 and 257, or 0xBC80 and 0xBC81) come early in every real file.
// At 20 bytes an entry, at most 5 KB read.
constexpr std::uint64_t kMaxEntries = 256;

// Entry types a size may have.
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kLong8 = 16;

// How a directory is laid out: classic TIFF's 2-byte count and 12-byte entries
// with a 4-byte value, or BigTIFF's 8-byte count and 20-byte entries with an
// 8-byte value.
struct Layout {
  ByteOrder order;
  bool big = false;
  std::uint16_t widthTag = 256;
  std::uint16_t heightTag = 257;

  std::size_t CountBytes() const { return big ? 8 : 2; }
  std::size_t EntryBytes() const { return big ? 20 : 12; }
};

// The value of a size entry: a single SHORT or LONG (or, in BigTIFF, LONG8)
// held in the entry itself; nothing for anything else.
std::optional<std::uint64_t> SizeValue(const Layout& layout, const std::uint8_t* entry) {
  const std::uint16_t type = layout.order.U16(entry + 2);
  const std::uint64_t count = layout.big ? layout.order.U64(entry + 4) : layout.order.U32(entry + 4);
  const std::uint8_t* value = entry + (layout.big ? 12 : 8);
  if (count != 1) return std::nullopt;
  if (type == kShort) return layout.order.U16(value);
  if (type == kLong) return layout.order.U32(value);
  if (type == kLong8 && layout.big) return layout.order.U64(value);
  return std::nullopt;
}

// The width and height in the directory at `offset`.
std::optional<PictureSize> ReadDirectory(PictureBytes& bytes, const Layout& layout, std::uint64_t offset) {
  std::uint8_t countBytes[8];
  if (!ReadExactly(bytes, offset, countBytes, layout.CountBytes())) return std::nullopt;
  const std::uint64_t count = layout.big ? layout.order.U64(countBytes) : layout.order.U16(countBytes);
  const std::size_t entries = static_cast<std::size_t>(count < kMaxEntries ? count : kMaxEntries);
  if (entries == 0 || offset > UINT64_MAX - layout.CountBytes()) return std::nullopt;
  std::vector<std::uint8_t> directory(entries * layout.EntryBytes());
  if (!ReadExactly(bytes, offset + layout.CountBytes(), directory.data(), directory.size())) return std::nullopt;
  std::optional<std::uint64_t> width;
  std::optional<std::uint64_t> height;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = directory.data() + i * layout.EntryBytes();
    const std::uint16_t tag = layout.order.U16(entry);
    // The first entry of a tag counts; one of a type or count that no reader
    // expects makes the directory unreadable.
    if (tag == layout.widthTag && !width && !(width = SizeValue(layout, entry))) return std::nullopt;
    if (tag == layout.heightTag && !height && !(height = SizeValue(layout, entry))) return std::nullopt;
    if (width && height) return StatedSize(*width, *height);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ReadTiffSize(PictureBytes& bytes) {
  // The byte order, 42 (or BigTIFF's 43 with its offset size 8 and a reserved
  // 0), then the first directory's offset.
  std::uint8_t head[16];
  if (!ReadExactly(bytes, 0, head, 8)) return std::nullopt;
  Layout layout;
  if (std::memcmp(head, "II", 2) == 0) {
    layout.order.little = true;
  } else if (std::memcmp(head, "MM", 2) == 0) {
    layout.order.little = false;
  } else {
    return std::nullopt;
  }
  const std::uint16_t version = layout.order.U16(head + 2);
  if (version == 42) return ReadDirectory(bytes, layout, layout.order.U32(head + 4));
  if (version != 43 || layout.order.U16(head + 4) != 8 || layout.order.U16(head + 6) != 0) return std::nullopt;
  if (!ReadExactly(bytes, 8, head + 8, 8)) return std::nullopt;
  layout.big = true;
  return ReadDirectory(bytes, layout, layout.order.U64(head + 8));
}

std::optional<PictureSize> ReadJpegXrSize(PictureBytes& bytes) {
  // Little-endian, 0xBC and the version, then the first directory's offset.
  std::uint8_t head[8];
  if (!ReadExactly(bytes, 0, head, sizeof head) || std::memcmp(head, "II\xBC", 3) != 0 || head[3] > 1) {
    return std::nullopt;
  }
  Layout layout;
  layout.widthTag = 0xBC80;
  layout.heightTag = 0xBC81;
  return ReadDirectory(bytes, layout, Little32(head + 4));
}
