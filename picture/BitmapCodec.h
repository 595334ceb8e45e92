// Reads a Windows bitmap file and writes it anew as a stream: the headers, masks
// and colour table are read and checked first, so every reason to refuse the file
// is known before anything is written; the pixel data then passes through one
// chunk buffer. No platform headers: the Win32 layer wraps its file handles in
// ByteSource and ByteSink.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "classlib/ByteStream.h"

namespace bmp {

// Why a file was refused. The caller turns Invalid into the "not a valid bitmap"
// error and ReadError into the "stream ended early" read error.
enum class LoadFailure { Invalid, ReadError };

class BitmapLoadError : public std::exception {
 public:
  explicit BitmapLoadError(LoadFailure failure) : failure_(failure) {}
  LoadFailure Failure() const { return failure_; }
  const char* what() const noexcept override;

 private:
  LoadFailure failure_;
};

// The largest pixel data taken, and the furthest the pixel data may lie past the
// colour table: 8192 x 8192 pixels at 32 bits, far beyond any wallpaper.
constexpr std::uint64_t kMaxPixelBytes = 8192ull * 8192ull * 4ull;

enum class Compression : std::uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct ColorEntry {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;  // always 0 for entries of the 3-byte form
  bool operator==(const ColorEntry& o) const {
    return blue == o.blue && green == o.green && red == o.red && reserved == o.reserved;
  }
};

// What the headers say about the picture, as a display needs it.
struct Picture {
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative when the rows run from the top down
  std::uint16_t bitsPerPixel = 0;
  Compression compression = Compression::None;
  // Bytes of pixel data: the header's image size, or rows x row length where the
  // header gives 0 (always so in the 3-byte-entry form). For the run-length forms
  // this is what the header declares, not necessarily what the file holds.
  std::uint32_t imageSize = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t colorsImportant = 0;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue; only with BitFields
  std::vector<ColorEntry> colorTable;    // as read

  bool TopDown() const { return height < 0; }
  bool operator==(const Picture& o) const;
};

// Bytes of one row of pixel data: padded to whole 32-bit words.
std::uint64_t RowBytes(const Picture& picture);

struct BitmapHeaders {
  enum class Form {
    Empty,     // a 0-byte file, written as 0 bytes
    Verbatim,  // run-length data: the file is written back byte for byte
    Windows,   // written with a 40-byte info header and 4-byte colour entries
    Os2        // written with a 12-byte core header and 3-byte colour entries
  };
  Form form = Form::Empty;
  Picture picture;
  // The bytes written before the pixel data: the new file header, info header,
  // masks and colour table; for Verbatim the source bytes consumed so far.
  std::vector<std::uint8_t> head;
  // Pixel bytes written after head, zero-filled where the source ends early.
  // Verbatim: 0, the rest of the source is copied to its end instead.
  std::uint64_t pixelBytes = 0;
  // Where the pixel data starts in the written file.
  std::uint64_t pixelOffset = 0;
};

// Reads the file header, info header, masks and colour table, and skips any gap
// up to the pixel data the file header points to (Verbatim: the gap is left in
// the source, to be copied). Throws BitmapLoadError; nothing is held that grows
// with the picture's size.
BitmapHeaders ReadBitmapHeaders(ByteSource& src);

// Writes head and then the pixel data from `rest` (the source after
// ReadBitmapHeaders) through one buffer of chunkBytes (or of the head's size,
// when that is larger), the head in the first chunk.
void WriteBitmap(const BitmapHeaders& headers, ByteSource& rest, ByteSink& out,
                 std::size_t chunkBytes = std::size_t{1} << 18);

}  // namespace bmp
