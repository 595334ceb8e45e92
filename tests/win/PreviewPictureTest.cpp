// Previews of bitmap files of every form the archive can hold, decoded by the
// system and read back pixel by pixel.
#include "picture/PreviewPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <psapi.h>

#include "WinTestSupport.h"
#include "classlib/Exceptions.h"
#include "classlib/FileStream.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- Building bitmap files ----

struct Rgb {
  std::uint8_t red, green, blue;
};

std::uint32_t Packed(Rgb c) { return static_cast<std::uint32_t>(c.red) << 16 | c.green << 8 | c.blue; }

void Put(Bytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A pixel's stored value at (x, y), y counted from the top.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// Rows of pixel values at `bits` per pixel, padded to whole words, bottom row
// first unless topDown. Values of 16 and 32 bits are little-endian, 24-bit
// values are the blue, green and red bytes of 0xRRGGBB.
Bytes PixelRows(int width, int height, int bits, bool topDown, const PixelFunction& pixel) {
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes out;
  for (int i = 0; i < height; ++i) {
    const int y = topDown ? i : height - 1 - i;
    Bytes row(rowBytes, 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = pixel(x, y);
      if (bits < 8) {
        const int shift = 8 - bits - (x * bits) % 8;
        row[static_cast<std::size_t>(x) * bits / 8] |= static_cast<std::uint8_t>(value << shift);
      } else {
        for (int b = 0; b < bits / 8; ++b) row[static_cast<std::size_t>(x) * bits / 8 + b] = value >> (8 * b) & 0xFF;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A channel of 0 to 255 placed into the field of `mask`.
std::uint32_t IntoMask(std::uint8_t channel, std::uint32_t mask) {
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  const std::uint32_t top = mask >> shift;
  return (channel * top + 127) / 255 << shift;
}

std::uint32_t Masked(Rgb c, const std::array<std::uint32_t, 3>& masks) {
  return IntoMask(c.red, masks[0]) | IntoMask(c.green, masks[1]) | IntoMask(c.blue, masks[2]);
}

struct WindowsLayout {
  int width = 0;
  int height = 0;  // negative: rows from the top down
  int bits = 24;
  std::uint32_t compression = 0;
  std::vector<Rgb> table;
  std::vector<std::uint32_t> masks;  // after a 40-byte header, or inside a longer one
  std::uint32_t headerBytes = 40;
  std::uint32_t gap = 0;  // bytes between the table and the pixel data
};

Bytes WindowsBitmap(const WindowsLayout& l, const Bytes& pixels) {
  Bytes info;
  Put(info, l.headerBytes, 4);
  Put(info, static_cast<std::uint32_t>(l.width), 4);
  Put(info, static_cast<std::uint32_t>(l.height), 4);
  Put(info, 1, 2);
  Put(info, static_cast<std::uint32_t>(l.bits), 2);
  Put(info, l.compression, 4);
  Put(info, static_cast<std::uint32_t>(pixels.size()), 4);
  Put(info, 2835, 4);
  Put(info, 2835, 4);
  Put(info, static_cast<std::uint32_t>(l.table.size()), 4);
  Put(info, 0, 4);
  for (std::uint32_t mask : l.masks) Put(info, mask, 4);
  info.resize(std::max<std::size_t>(info.size(), l.headerBytes), 0);
  for (const Rgb& c : l.table) Put(info, Packed(c), 4);
  info.insert(info.end(), l.gap, 0xEE);

  Bytes file;
  Put(file, 0x4D42, 2);
  Put(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()), 4);
  Put(file, 0, 4);
  Put(file, static_cast<std::uint32_t>(14 + info.size()), 4);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

Bytes Os2Bitmap(int width, int height, int bits, const std::vector<Rgb>& table, const Bytes& pixels) {
  const auto offset = static_cast<std::uint32_t>(14 + 12 + 3 * table.size());
  Bytes file;
  Put(file, 0x4D42, 2);
  Put(file, static_cast<std::uint32_t>(offset + pixels.size()), 4);
  Put(file, 0, 4);
  Put(file, offset, 4);
  Put(file, 12, 4);
  Put(file, static_cast<std::uint32_t>(width), 2);
  Put(file, static_cast<std::uint32_t>(height), 2);
  Put(file, 1, 2);
  Put(file, static_cast<std::uint32_t>(bits), 2);
  for (const Rgb& c : table) Put(file, Packed(c), 3);
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Run-length rows, bottom row first: runs of equal indices, an end of line
// after every row and an end of picture after the last. Four-bit runs repeat
// their index in both halves of the byte.
Bytes RunLengthRows(int width, int height, bool fourBit, const PixelFunction& index) {
  Bytes out;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width;) {
      const std::uint32_t value = index(x, y);
      int run = 1;
      while (x + run < width && run < 255 && index(x + run, y) == value) ++run;
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(static_cast<std::uint8_t>(fourBit ? value << 4 | value : value));
      x += run;
    }
    out.push_back(0);
    out.push_back(y == 0 ? 1 : 0);
  }
  return out;
}

// ---- The pictures ----

// The test picture is four quadrants of four colours: top left, top right,
// bottom left, bottom right. A mirrored, flipped or colour-swapped preview
// shows them in the wrong places.
constexpr int kWidth = 61;  // odd: every row of 24 bits is padded
constexpr int kHeight = 37;

int Quadrant(int x, int y) { return (y < kHeight / 2 ? 0 : 2) + (x < kWidth / 2 ? 0 : 1); }

using Quadrants = std::array<Rgb, 4>;
const Quadrants kColours = {{{200, 30, 40}, {20, 180, 60}, {40, 60, 220}, {250, 220, 30}}};
// Channels of 0 or 255 only, exact in any bit field.
const Quadrants kPureColours = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}};

PixelFunction Direct(const Quadrants& colours) {
  return [colours](int x, int y) { return Packed(colours[Quadrant(x, y)]); };
}

PixelFunction Fields(const Quadrants& colours, const std::array<std::uint32_t, 3>& masks) {
  return [colours, masks](int x, int y) { return Masked(colours[Quadrant(x, y)], masks); };
}

// Palette index q for quadrant q, or with two colours a checkerboard of quadrants.
PixelFunction Indexed(int colours) {
  return [colours](int x, int y) {
    const int q = Quadrant(x, y);
    return static_cast<std::uint32_t>(colours >= 4 ? q : (q == 1 || q == 2));
  };
}

std::vector<Rgb> Table(int entries) {
  std::vector<Rgb> table(static_cast<std::size_t>(entries), Rgb{9, 9, 9});
  for (int i = 0; i < entries && i < 4; ++i) table[static_cast<std::size_t>(i)] = kColours[i];
  return table;
}

// What each quadrant shows, for a picture made with Indexed(colours).
Quadrants IndexedExpectation(int colours) {
  if (colours >= 4) return kColours;
  return {kColours[0], kColours[1], kColours[1], kColours[0]};
}

struct Form {
  std::string name;
  Bytes file;
  Quadrants expected;
};

std::vector<Form> Forms() {
  const std::array<std::uint32_t, 3> k565 = {0xF800, 0x07E0, 0x001F};
  const std::array<std::uint32_t, 3> k555 = {0x7C00, 0x03E0, 0x001F};
  const std::array<std::uint32_t, 3> k888 = {0x00FF0000, 0x0000FF00, 0x000000FF};
  auto windows = [](int height, int bits) {
    WindowsLayout l;
    l.width = kWidth;
    l.height = height;
    l.bits = bits;
    return l;
  };
  std::vector<Form> forms;

  forms.push_back({"24 bits, bottom-up", WindowsBitmap(windows(kHeight, 24),
                                                       PixelRows(kWidth, kHeight, 24, false, Direct(kColours))),
                   kColours});
  forms.push_back({"24 bits, top-down", WindowsBitmap(windows(-kHeight, 24),
                                                      PixelRows(kWidth, kHeight, 24, true, Direct(kColours))),
                   kColours});
  forms.push_back({"32 bits", WindowsBitmap(windows(kHeight, 32),
                                            PixelRows(kWidth, kHeight, 32, false, Direct(kColours))),
                   kColours});
  forms.push_back({"16 bits, no bit fields (5-5-5)",
                   WindowsBitmap(windows(kHeight, 16),
                                 PixelRows(kWidth, kHeight, 16, false, Fields(kPureColours, k555))),
                   kPureColours});
  {
    WindowsLayout l = windows(kHeight, 16);
    l.compression = 3;
    l.masks.assign(k565.begin(), k565.end());
    forms.push_back({"16 bits, 5-6-5 bit fields",
                     WindowsBitmap(l, PixelRows(kWidth, kHeight, 16, false, Fields(kPureColours, k565))),
                     kPureColours});
  }
  {
    WindowsLayout l = windows(-kHeight, 32);
    l.compression = 3;
    l.masks.assign(k888.begin(), k888.end());
    l.headerBytes = 124;
    forms.push_back({"32 bits, bit fields inside a 124-byte header, top-down",
                     WindowsBitmap(l, PixelRows(kWidth, kHeight, 32, true, Fields(kColours, k888))), kColours});
  }
  for (int bits : {1, 4, 8}) {
    const int colours = bits == 1 ? 2 : 4;
    WindowsLayout l = windows(kHeight, bits);
    l.table = Table(bits == 4 ? 16 : colours);  // 8 bits: a short table of 4 colours
    forms.push_back({std::to_string(bits) + " bits, colour table",
                     WindowsBitmap(l, PixelRows(kWidth, kHeight, bits, false, Indexed(colours))),
                     IndexedExpectation(colours)});
  }
  forms.push_back({"OS/2, 24 bits", Os2Bitmap(kWidth, kHeight, 24, {}, PixelRows(kWidth, kHeight, 24, false,
                                                                                  Direct(kColours))),
                   kColours});
  forms.push_back({"OS/2, 8 bits", Os2Bitmap(kWidth, kHeight, 8, Table(256),
                                             PixelRows(kWidth, kHeight, 8, false, Indexed(4))),
                   kColours});
  forms.push_back({"OS/2, 1 bit", Os2Bitmap(kWidth, kHeight, 1, Table(2), PixelRows(kWidth, kHeight, 1, false,
                                                                                   Indexed(2))),
                   IndexedExpectation(2)});
  {
    WindowsLayout l = windows(kHeight, 8);
    l.compression = 1;
    l.table = Table(256);
    forms.push_back({"run-length, 8 bits", WindowsBitmap(l, RunLengthRows(kWidth, kHeight, false, Indexed(4))),
                     kColours});
    l.gap = 20;
    forms.push_back({"run-length, 8 bits, a gap before the pixel data",
                     WindowsBitmap(l, RunLengthRows(kWidth, kHeight, false, Indexed(4))), kColours});
  }
  {
    WindowsLayout l = windows(kHeight, 4);
    l.compression = 2;
    l.table = Table(16);
    forms.push_back({"run-length, 4 bits", WindowsBitmap(l, RunLengthRows(kWidth, kHeight, true, Indexed(4))),
                     kColours});
  }
  {
    WindowsLayout l = windows(kHeight, 24);
    l.gap = 10;
    forms.push_back({"24 bits, a gap before the pixel data",
                     WindowsBitmap(l, PixelRows(kWidth, kHeight, 24, false, Direct(kColours))), kColours});
  }
  return forms;
}

// ---- Reading the preview back ----

using wintest::Pixels;
using wintest::ReadPixels;

std::string Hex(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

class PreviewPicture_LoadPreviewPicture : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = folder_.Path() + name;
    testsupport::WriteFileBytes(path, bytes);
    return path;
  }

  testsupport::TempFolder folder_;
};

TEST_F(PreviewPicture_LoadPreviewPicture, ShowsEveryFormWithItsColoursInTheirPlaces) {
  // The middles of the quadrants of a 123 by 91 preview.
  const POINT middles[4] = {{30, 22}, {92, 22}, {30, 68}, {92, 68}};
  for (const Form& form : Forms()) {
    SCOPED_TRACE(form.name);
    const BitmapHandle preview = LoadPreviewPicture(Write("form.bmp", form.file), 123, 91);
    ASSERT_TRUE(preview) << "no preview";
    const Pixels pixels = ReadPixels(preview.get());
    ASSERT_EQ(pixels.width, 123);
    ASSERT_EQ(pixels.height, 91);
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(Hex(pixels.At(middles[q].x, middles[q].y)), Hex(Packed(form.expected[q]))) << "quadrant " << q;
    }
  }
}

TEST_F(PreviewPicture_LoadPreviewPicture, StretchesASmallPictureOverTheWholeBoxAtAnySize) {
  // Two by two pixels: one pixel per quadrant.
  const Bytes file = WindowsBitmap(WindowsLayout{2, 2, 24, 0, {}, {}, 40, 0},
                                   PixelRows(2, 2, 24, false, [](int x, int y) {
                                     return Packed(kColours[(y ? 2 : 0) + x]);
                                   }));
  const std::string path = Write("small.bmp", file);
  for (SIZE box : {SIZE{123, 91}, SIZE{185, 137}, SIZE{2, 2}}) {
    const Pixels pixels = ReadPixels(LoadPreviewPicture(path, box.cx, box.cy).get());
    ASSERT_EQ(pixels.width, box.cx);
    ASSERT_EQ(pixels.height, box.cy);
    const int right = box.cx - 1;
    const int bottom = box.cy - 1;
    EXPECT_EQ(Hex(pixels.At(0, 0)), Hex(Packed(kColours[0]))) << box.cx << "x" << box.cy;
    EXPECT_EQ(Hex(pixels.At(right, 0)), Hex(Packed(kColours[1]))) << box.cx << "x" << box.cy;
    EXPECT_EQ(Hex(pixels.At(0, bottom)), Hex(Packed(kColours[2]))) << box.cx << "x" << box.cy;
    EXPECT_EQ(Hex(pixels.At(right, bottom)), Hex(Packed(kColours[3]))) << box.cx << "x" << box.cy;
  }
}

// A colour of its own for each band of ten rows.
std::uint32_t BandColour(int y) {
  const int band = y / 10;
  return Packed(Rgb{static_cast<std::uint8_t>(band * 2), static_cast<std::uint8_t>(255 - band * 2),
                    static_cast<std::uint8_t>(band * 3)});
}

TEST_F(PreviewPicture_LoadPreviewPicture, ShowsTheMiddleRowOfEachBandOfATallPicture) {
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const int height = 910;
    const Bytes file = WindowsBitmap(WindowsLayout{5, topDown ? -height : height, 24, 0, {}, {}, 40, 0},
                                     PixelRows(5, height, 24, topDown, [](int, int y) { return BandColour(y); }));
    const Pixels pixels = ReadPixels(LoadPreviewPicture(Write("tall.bmp", file), 123, 91).get());
    ASSERT_EQ(pixels.height, 91);
    for (int y = 0; y < 91; ++y) {
      EXPECT_EQ(Hex(pixels.At(61, y)), Hex(BandColour(10 * y + 5))) << "preview row " << y;
    }
  }
}

TEST_F(PreviewPicture_LoadPreviewPicture, ShowsTheMiddleColumnOfEachBandOfAWidePicture) {
  for (int bitsPerPixel : {24, 32}) {
    SCOPED_TRACE(std::to_string(bitsPerPixel) + " bits");
    const int width = 1230;
    const Bytes file = WindowsBitmap(WindowsLayout{width, 7, bitsPerPixel, 0, {}, {}, 40, 0},
                                     PixelRows(width, 7, bitsPerPixel, false, [](int x, int) { return BandColour(x); }));
    const Pixels pixels = ReadPixels(LoadPreviewPicture(Write("wide.bmp", file), 123, 91).get());
    ASSERT_EQ(pixels.width, 123);
    for (int x = 0; x < 123; ++x) {
      EXPECT_EQ(Hex(pixels.At(x, 45)), Hex(BandColour(10 * x + 5))) << "preview column " << x;
    }
  }
}

TEST_F(PreviewPicture_LoadPreviewPicture, ShowsRowsMissingFromAShortFileAsBlack) {
  Bytes file = WindowsBitmap(WindowsLayout{kWidth, kHeight, 24, 0, {}, {}, 40, 0},
                             PixelRows(kWidth, kHeight, 24, false, Direct(kColours)));
  // Keep the bottom-up file's bottom rows only: the top of the picture is missing.
  const std::size_t rowBytes = (kWidth * 24 + 31) / 32 * 4;
  file.resize(54 + rowBytes * (kHeight - kHeight / 2 - 3));
  const Pixels pixels = ReadPixels(LoadPreviewPicture(Write("short.bmp", file), 123, 91).get());
  ASSERT_EQ(pixels.height, 91);
  EXPECT_EQ(Hex(pixels.At(30, 22)), Hex(0));
  EXPECT_EQ(Hex(pixels.At(92, 22)), Hex(0));
  EXPECT_EQ(Hex(pixels.At(30, 80)), Hex(Packed(kColours[2])));
  EXPECT_EQ(Hex(pixels.At(92, 80)), Hex(Packed(kColours[3])));
}

// ---- The preview made as the copy is written ----

class MemorySink : public ByteSink {
 public:
  void Write(const void* buf, std::size_t n) override {
    const auto* bytes = static_cast<const std::uint8_t*>(buf);
    written.insert(written.end(), bytes, bytes + n);
  }
  Bytes written;
};

TEST_F(PreviewPicture_LoadPreviewPicture, APreviewTapShowsWhatTheCopyReadBackShows) {
  std::vector<std::pair<std::string, Bytes>> files;
  for (const Form& form : Forms()) files.emplace_back(form.name, form.file);
  for (bool topDown : {false, true}) {
    files.emplace_back(topDown ? "tall, top-down" : "tall, bottom-up",
                       WindowsBitmap(WindowsLayout{5, topDown ? -910 : 910, 24, 0, {}, {}, 40, 0},
                                     PixelRows(5, 910, 24, topDown, [](int, int y) { return BandColour(y); })));
  }
  files.emplace_back("wide", WindowsBitmap(WindowsLayout{1230, 7, 32, 0, {}, {}, 40, 0},
                                           PixelRows(1230, 7, 32, false, [](int x, int) { return BandColour(x); })));
  Bytes cut = files.front().second;
  cut.resize(cut.size() * 2 / 3);
  files.emplace_back("cut short", cut);

  for (const auto& [name, file] : files) {
    // Chunks that split rows anywhere, and the codec's own.
    for (const std::size_t chunk : {std::size_t{7}, std::size_t{4096}, std::size_t{1} << 18}) {
      SCOPED_TRACE(name + ", chunks of " + std::to_string(chunk));
      const std::string source = Write("source.bmp", file);
      TFileSource plainSource(source);
      const bmp::BitmapHeaders headers = bmp::ReadBitmapHeaders(plainSource);
      MemorySink plain;
      bmp::WriteBitmap(headers, plainSource, plain, chunk);

      TFileSource tappedSource(source);
      ASSERT_EQ(bmp::ReadBitmapHeaders(tappedSource).form, headers.form);
      MemorySink tapped;
      PreviewTap tap(tapped, headers, 123, 91);
      bmp::WriteBitmap(headers, tappedSource, tap, chunk);
      EXPECT_EQ(tapped.written, plain.written) << "the tap changed the copy";

      const BitmapHandle fromTap = tap.Preview();
      const BitmapHandle readBack = LoadPreviewPicture(Write("copy.bmp", plain.written), 123, 91);
      ASSERT_TRUE(readBack);
      if (headers.form == bmp::BitmapHeaders::Form::Verbatim) {
        // Run-length data is left to LoadPreviewPicture.
        EXPECT_FALSE(fromTap);
        continue;
      }
      ASSERT_TRUE(fromTap);
      EXPECT_EQ(ReadPixels(fromTap.get()).values, ReadPixels(readBack.get()).values);
    }
  }
}

// The most memory this process has held so far.
std::uint64_t PeakWorkingSet() {
  using Query = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
  const FARPROC found = ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo");
  if (!found) return 0;
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void (*)()>(found));
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return query(::GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

TEST_F(PreviewPicture_LoadPreviewPicture, ReadsOnlyTheRowsItShowsOfAHugePicture) {
  // 6000 by 14000 pixels at 24 bits: 252 MB of pixel data, near the largest
  // picture the archive takes. The file holds the headers and the top 220 rows;
  // the rest of its length reads as zeros.
  const int width = 6000;
  const int height = 14000;
  const int colouredRows = 220;
  const std::uint64_t rowBytes = width * 3;
  const std::string path = Write("huge.bmp", WindowsBitmap(WindowsLayout{width, height, 24, 0, {}, {}, 40, 0}, {}));
  {
    FileHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    ASSERT_TRUE(file);
    // A bottom-up file holds the top rows last.
    const Bytes top = PixelRows(width, colouredRows, 24, false, [](int, int) { return Packed(kColours[3]); });
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(54 + rowBytes * (height - colouredRows));
    DWORD written = 0;
    ASSERT_TRUE(::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN));
    ASSERT_TRUE(::WriteFile(file.get(), top.data(), static_cast<DWORD>(top.size()), &written, nullptr));
    ASSERT_EQ(written, top.size());
  }
  const std::uint64_t before = PeakWorkingSet();
  ASSERT_NE(before, 0u) << "no memory counters";
  const BitmapHandle preview = LoadPreviewPicture(path, 123, 91);
  const std::uint64_t growth = PeakWorkingSet() - before;
  EXPECT_LT(growth, 32u << 20) << "the peak grew by " << (growth >> 20) << " MB";

  const Pixels pixels = ReadPixels(preview.get());
  ASSERT_EQ(pixels.height, 91);
  EXPECT_EQ(Hex(pixels.At(61, 0)), Hex(Packed(kColours[3])));
  EXPECT_EQ(Hex(pixels.At(61, 1)), Hex(0));
  EXPECT_EQ(Hex(pixels.At(61, 90)), Hex(0));
}

TEST_F(PreviewPicture_LoadPreviewPicture, ShowsNothingForFilesThatHoldNoPicture) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"an empty file", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!'}},
      {"a file header alone", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}},
      {"a run-length file without pixel data",
       WindowsBitmap(WindowsLayout{4, 4, 8, 1, std::vector<Rgb>(4, Rgb{1, 2, 3}), {}, 40, 0}, {})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadPreviewPicture(Write("nothing.bmp", c.bytes), 123, 91)) << c.what;
  }
}

TEST_F(PreviewPicture_LoadPreviewPicture, RaisesTheOpenErrorForAMissingFile) {
  EXPECT_THROW(LoadPreviewPicture(folder_.Path() + "missing.bmp", 123, 91), EFOpenError);
}

}  // namespace
