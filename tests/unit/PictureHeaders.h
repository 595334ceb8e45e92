// Builds the headers of small picture files in memory, field by field, for the
// tests of the code that reads picture sizes (and its fuzz target). Every field
// can be given a value no real file would hold. Header-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace picturetest {

using Bytes = std::string;

inline Bytes Little(std::uint64_t value, int bytes) {
  Bytes out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}
inline Bytes Big(std::uint64_t value, int bytes) {
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// A PNG's signature and its first chunk (IHDR unless told otherwise, 13 bytes
// unless `length` says otherwise); the CRC is not checked, so it is left 0.
inline Bytes Png(std::uint32_t width, std::uint32_t height, const char* type = "IHDR", std::uint32_t length = 13) {
  return Bytes("\x89PNG\r\n\x1A\n", 8) + Big(length, 4) + type + Big(width, 4) + Big(height, 4) +
         Bytes("\x08\x02\0\0\0\0\0\0\0", 9);
}

// A bitmap's file header and a core header (12 bytes, 16-bit sides) or an info
// header of `infoBytes` (32-bit signed sides).
inline Bytes BmpCore(std::uint16_t width, std::uint16_t height) {
  return "BM" + Little(0, 8) + Little(26, 4) + Little(12, 4) + Little(width, 2) + Little(height, 2) +
         Little(1, 2) + Little(24, 2);
}
inline Bytes BmpInfo(std::int32_t width, std::int32_t height, std::uint32_t infoBytes = 40) {
  return "BM" + Little(0, 8) + Little(14 + infoBytes, 4) + Little(infoBytes, 4) +
         Little(static_cast<std::uint32_t>(width), 4) + Little(static_cast<std::uint32_t>(height), 4) + Little(1, 2) +
         Little(24, 2) + Bytes(infoBytes - 16, '\0');
}

// A GIF89a with a logical screen of the given size and a global colour table of
// 4 entries, then `between` (extensions), then the first image's descriptor.
struct GifImage {
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};
inline Bytes GifScreen(std::uint16_t width, std::uint16_t height) {
  return "GIF89a" + Little(width, 2) + Little(height, 2) + Bytes("\x81\0\0", 3) + Bytes(12, '\x7F');
}
inline Bytes GifDescriptor(const GifImage& image) {
  return "," + Little(image.left, 2) + Little(image.top, 2) + Little(image.width, 2) + Little(image.height, 2) +
         Bytes("\0\x02\x02\x44\x01\0;", 7);
}
inline Bytes Gif(std::uint16_t width, std::uint16_t height, const GifImage& image, const Bytes& between = "") {
  return GifScreen(width, height) + between + GifDescriptor(image);
}
// An extension block with data sub-blocks of the given lengths and its terminator.
inline Bytes GifExtension(std::uint8_t label, const std::vector<std::uint8_t>& subBlocks) {
  Bytes out = "!" + Bytes(1, static_cast<char>(label));
  for (std::uint8_t length : subBlocks) out += static_cast<char>(length) + Bytes(length, 'x');
  return out + Bytes(1, '\0');
}

// A WebP file whose first chunk is `type` with `payload` (its size as stated
// unless `declared` is given).
inline Bytes WebP(const char* type, const Bytes& payload, std::uint32_t declared = UINT32_MAX) {
  const std::uint32_t size = declared == UINT32_MAX ? static_cast<std::uint32_t>(payload.size()) : declared;
  return "RIFF" + Little(4 + 8 + payload.size(), 4) + "WEBP" + type + Little(size, 4) + payload;
}
// A lossy key frame's header: the frame tag, the start code, 14-bit sides with
// their 2 bits of scaling.
inline Bytes Vp8(std::uint16_t width, std::uint16_t height, std::uint8_t frameTag = 0x10) {
  return Bytes(1, static_cast<char>(frameTag)) + Bytes("\x02\0\x9D\x01\x2A", 5) + Little(width, 2) +
         Little(height, 2) + Bytes(4, '\0');
}
// A lossless stream's header: the signature, then width-1, height-1, alpha and version.
inline Bytes Vp8l(std::uint32_t width, std::uint32_t height, std::uint32_t version = 0, char signature = 0x2F) {
  return Bytes(1, signature) + Little((width - 1) | (height - 1) << 14 | version << 29, 4);
}
// The extended header: flags, 3 reserved bytes, the canvas's width-1 and height-1.
inline Bytes Vp8x(std::uint32_t width, std::uint32_t height) {
  return Bytes("\x10\0\0\0", 4) + Little(width - 1, 3) + Little(height - 1, 3);
}

// A directory entry of TIFF, BigTIFF or JPEG XR: the value is held in the entry.
struct TiffEntry {
  std::uint16_t tag;
  std::uint16_t type;  // 3 SHORT, 4 LONG, 5 RATIONAL, 16 LONG8
  std::uint64_t count;
  std::uint64_t value;
};
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kLong8 = 16;

// The entries of a classic directory (12 bytes each, a SHORT value in the
// first two bytes of its field) after a 2-byte count, in one byte order.
inline Bytes TiffDirectory(bool little, const std::vector<TiffEntry>& entries, std::uint64_t count) {
  auto put = [little](std::uint64_t value, int bytes) { return little ? Little(value, bytes) : Big(value, bytes); };
  Bytes out = put(count, 2);
  for (const TiffEntry& e : entries) {
    out += put(e.tag, 2) + put(e.type, 2) + put(e.count, 4);
    out += e.type == kShort ? put(e.value, 2) + Bytes(2, '\0') : put(e.value, 4);
  }
  return out + Bytes(4, '\0');
}
// A classic TIFF file: the header pointing to its one directory at 8 (or at
// `offset`, with the directory still written at 8).
inline Bytes Tiff(bool little, const std::vector<TiffEntry>& entries, std::uint64_t offset = 8) {
  const Bytes head = little ? Bytes("II*\0", 4) + Little(offset, 4) : Bytes("MM\0*", 4) + Big(offset, 4);
  return head + TiffDirectory(little, entries, entries.size());
}
// A BigTIFF file: its 16-byte header, then a directory of 20-byte entries after
// an 8-byte count (`count` unless it is 0).
inline Bytes BigTiff(bool little, const std::vector<TiffEntry>& entries, std::uint64_t count = 0) {
  auto put = [little](std::uint64_t value, int bytes) { return little ? Little(value, bytes) : Big(value, bytes); };
  Bytes out = (little ? Bytes("II", 2) : Bytes("MM", 2)) + put(43, 2) + put(8, 2) + put(0, 2) + put(16, 8);
  out += put(count ? count : entries.size(), 8);
  for (const TiffEntry& e : entries) {
    out += put(e.tag, 2) + put(e.type, 2) + put(e.count, 8);
    out += e.type == kShort ? put(e.value, 2) + Bytes(6, '\0') : e.type == kLong ? put(e.value, 4) + Bytes(4, '\0')
                                                                               : put(e.value, 8);
  }
  return out + Bytes(8, '\0');
}
// A JPEG XR file: its header (version 1), then its directory at 8.
inline Bytes JpegXr(const std::vector<TiffEntry>& entries) {
  return Bytes("II\xBC\x01", 4) + Little(8, 4) + TiffDirectory(true, entries, entries.size());
}

// ISO media boxes: a box, and a full box (version and flags first).
inline Bytes Box(const char* type, const Bytes& content) { return Big(8 + content.size(), 4) + type + content; }
inline Bytes FullBox(const char* type, std::uint8_t version, std::uint32_t flags, const Bytes& content) {
  return Box(type, Bytes(1, static_cast<char>(version)) + Big(flags, 3) + content);
}
inline Bytes Ispe(std::uint32_t width, std::uint32_t height) {
  return FullBox("ispe", 0, 0, Big(width, 4) + Big(height, 4));
}
// The association of one item with the properties at the given places (from 1),
// in an ipma box of version 0 and flags 0: 16-bit ids, 7-bit places.
struct ItemAssociation {
  std::uint16_t item;
  std::vector<std::uint8_t> places;
};
inline Bytes Ipma(const std::vector<ItemAssociation>& items) {
  Bytes content = Big(items.size(), 4);
  for (const ItemAssociation& a : items) {
    content += Big(a.item, 2) + Bytes(1, static_cast<char>(a.places.size()));
    for (std::uint8_t place : a.places) content += static_cast<char>(0x80 | place);
  }
  return FullBox("ipma", 0, 0, content);
}
// A HEIC file: its ftyp box, then `meta` with its handler, the primary item,
// and the item properties (`properties` inside ipco, then `associations`).
inline Bytes Heif(std::uint16_t primary, const Bytes& properties, const Bytes& associations) {
  const Bytes ftyp = Box("ftyp", "heic" + Bytes(4, '\0') + "mif1heic");
  const Bytes hdlr = FullBox("hdlr", 0, 0, Bytes(4, '\0') + "pict" + Bytes(13, '\0'));
  const Bytes pitm = FullBox("pitm", 0, 0, Big(primary, 2));
  const Bytes iprp = Box("iprp", Box("ipco", properties) + associations);
  return ftyp + FullBox("meta", 0, 0, hdlr + pitm + iprp) + Box("mdat", "data");
}

// A JPEG: its start, `before` (segments), and a frame header of kind `marker`
// (C0 baseline, C2 progressive...) of three components.
inline Bytes JpegSegment(std::uint8_t marker, const Bytes& content) {
  return Bytes(1, '\xFF') + Bytes(1, static_cast<char>(marker)) + Big(content.size() + 2, 2) + content;
}
inline Bytes Jpeg(std::uint8_t marker, std::uint16_t width, std::uint16_t height, const Bytes& before = "") {
  const Bytes app0 = JpegSegment(0xE0, Bytes("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
  const Bytes frame = JpegSegment(marker, "\x08" + Big(height, 2) + Big(width, 2) + Bytes("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10));
  return Bytes("\xFF\xD8", 2) + app0 + before + frame + Bytes("\xFF\xD9", 2);
}

// Fields of bits written from the lowest bit of each byte up, as JPEG XL's
// codestream holds them.
class JxlBits {
 public:
  JxlBits& Put(std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i, ++at_) {
      if (at_ % 8 == 0) bytes_ += '\0';
      bytes_.back() = static_cast<char>(bytes_.back() | ((value >> i & 1) << (at_ % 8)));
    }
    return *this;
  }
  // The codestream: its signature and the fields.
  Bytes Codestream() const { return Bytes("\xFF\x0A", 2) + bytes_; }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
};
// The container's signature box and ftyp box, then `boxes`.
inline Bytes JxlContainer(const Bytes& boxes) {
  return Bytes("\0\0\0\x0CJXL \r\n\x87\n", 12) + Box("ftyp", "jxl " + Bytes(4, '\0') + "jxl ") + boxes;
}

}  // namespace picturetest
