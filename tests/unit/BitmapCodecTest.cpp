#include "picture/BitmapCodec.h"

#include "tests/unit/AllocationProbe.h"
#include "tests/unit/BitmapFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using bmp::BitmapHeaders;
using namespace bmptest;
using Form = BitmapHeaders::Form;

// ---- Sources and sinks ----

class MemorySink : public ByteSink {
 public:
  void Write(const void* buf, std::size_t n) override {
    const auto* p = static_cast<const std::uint8_t*>(buf);
    data.insert(data.end(), p, p + n);
  }
  Bytes data;
};

// The byte at position i of a patterned stream.
std::uint8_t PatternByte(std::uint64_t i) { return static_cast<std::uint8_t>(i * 7 + i / 251 + 1); }

// A long source that yields `length` patterned bytes without holding them.
class PatternSource : public ByteSource {
 public:
  explicit PatternSource(std::uint64_t length) : length_(length) {}
  std::size_t Read(void* buf, std::size_t n) override {
    const auto got = static_cast<std::size_t>(std::min<std::uint64_t>(n, length_ - pos_));
    auto* p = static_cast<std::uint8_t*>(buf);
    for (std::size_t i = 0; i < got; ++i) p[i] = PatternByte(pos_ + i);
    pos_ += got;
    return got;
  }

 private:
  std::uint64_t length_;
  std::uint64_t pos_ = 0;
};

// Checks the pixel bytes as they arrive: the pattern up to `patterned`, zeros
// after; holds nothing.
class PatternCheckSink : public ByteSink {
 public:
  PatternCheckSink(std::uint64_t headBytes, std::uint64_t patterned) : headBytes_(headBytes), patterned_(patterned) {}
  void Write(const void* buf, std::size_t n) override {
    const auto* p = static_cast<const std::uint8_t*>(buf);
    for (std::size_t i = 0; i < n; ++i, ++written) {
      if (written < headBytes_) continue;
      const std::uint64_t at = written - headBytes_;
      const std::uint8_t want = at < patterned_ ? PatternByte(at) : 0;
      if (p[i] != want && mismatches++ == 0) firstMismatch = at;
    }
  }
  std::uint64_t written = 0;
  std::uint64_t mismatches = 0;
  std::uint64_t firstMismatch = 0;

 private:
  std::uint64_t headBytes_;
  std::uint64_t patterned_;
};

// ---- Running the codec ----

enum class Outcome { Empty, Verbatim, Windows, Os2, Invalid, ReadError };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::Empty: return "Empty";
    case Outcome::Verbatim: return "Verbatim";
    case Outcome::Windows: return "Windows";
    case Outcome::Os2: return "Os2";
    case Outcome::Invalid: return "Invalid";
    case Outcome::ReadError: return "ReadError";
  }
  return "?";
}

Outcome OutcomeOf(Form f) {
  switch (f) {
    case Form::Empty: return Outcome::Empty;
    case Form::Verbatim: return Outcome::Verbatim;
    case Form::Windows: return Outcome::Windows;
    case Form::Os2: return Outcome::Os2;
  }
  return Outcome::Invalid;
}

Outcome Load(const Bytes& file) {
  MemorySource src(file);
  try {
    return OutcomeOf(bmp::ReadBitmapHeaders(src).form);
  } catch (const bmp::BitmapLoadError& e) {
    return e.Failure() == bmp::LoadFailure::Invalid ? Outcome::Invalid : Outcome::ReadError;
  }
}

struct Written {
  BitmapHeaders headers;
  Bytes bytes;
};

Written LoadAndWrite(const Bytes& file, std::size_t chunkBytes = std::size_t{1} << 20) {
  MemorySource src(file);
  Written w{bmp::ReadBitmapHeaders(src), {}};
  MemorySink sink;
  bmp::WriteBitmap(w.headers, src, sink, chunkBytes);
  w.bytes = std::move(sink.data);
  return w;
}

// Shows where two byte strings first differ.
std::string FirstDifference(const Bytes& got, const Bytes& want) {
  if (got == want) return "";
  const std::size_t n = std::min(got.size(), want.size());
  std::size_t i = 0;
  while (i < n && got[i] == want[i]) ++i;
  return "sizes " + std::to_string(got.size()) + " vs " + std::to_string(want.size()) + ", first difference at " +
         std::to_string(i);
}

// ---- Loading: which files load in which form, and which are refused ----

struct LoadCase {
  std::string name;
  Bytes file;
  Outcome expected;
};

Info With(Info i, void (*change)(Info&)) {
  change(i);
  return i;
}

std::vector<LoadCase> LoadCases() {
  const Info rgb24;  // 3 x 2 pixels, rows of 12 bytes
  const Bytes pixels24 = Pattern(24);
  const Bytes good24 = WindowsFile(rgb24, {}, pixels24);
  const Info pal8 = With(rgb24, [](Info& i) { i.bpp = 8; });
  const Info bits16 = With(rgb24, [](Info& i) { i.bpp = 16, i.compression = 3; });
  const Bytes masks16 = Words({0xF800, 0x07E0, 0x001F});
  const Info rle8 = With(rgb24, [](Info& i) { i.bpp = 8, i.compression = 1; });
  const Info rle4 = With(rgb24, [](Info& i) { i.bpp = 4, i.compression = 2; });
  const Core core24;
  const Core core8 = {3, 2, 1, 8};

  std::vector<LoadCase> cases = {
      {"ZeroBytes", {}, Outcome::Empty},
      {"OneByte", {'B'}, Outcome::ReadError},
      {"EndsInsideFileHeader", Cut(good24, 13), Outcome::ReadError},
      {"WrongTypeInShortFile", Cut(FileOfType(0x4142, {{}, {}, {}, {}}), 13), Outcome::ReadError},
      {"WrongType", FileOfType(0x4142, {InfoHeader(rgb24), {}, {}, pixels24}), Outcome::Invalid},
      {"TypeBytesSwapped", FileOfType(0x424D, {InfoHeader(rgb24), {}, {}, pixels24}), Outcome::Invalid},
      {"NothingAfterFileHeader", Cut(good24, 14), Outcome::ReadError},
      {"EndsInsideHeaderSize", Cut(good24, 16), Outcome::ReadError},
      {"HeaderSize0", File({HeaderSized(rgb24, 0), {}, {}, pixels24}), Outcome::Invalid},
      {"HeaderSize11", File({HeaderSized(rgb24, 11), {}, {}, pixels24}), Outcome::Invalid},
      {"HeaderSize13", File({HeaderSized(rgb24, 13), {}, {}, pixels24}), Outcome::Invalid},
      {"HeaderSize39", File({HeaderSized(rgb24, 39), {}, {}, pixels24}), Outcome::Invalid},
      {"HeaderSize41", WindowsFile(With(rgb24, [](Info& i) { i.size = 41; }), {}, pixels24), Outcome::Windows},
      {"HeaderSize108", WindowsFile(With(rgb24, [](Info& i) { i.size = 108; }), {}, pixels24), Outcome::Windows},
      {"EndsInside40ByteHeader", Cut(good24, 14 + 39), Outcome::ReadError},
      {"EndsInsideLongHeader", Cut(WindowsFile(With(rgb24, [](Info& i) { i.size = 124; }), {}, {}), 14 + 123),
       Outcome::ReadError},
      {"HeaderSizeBeyondFile", File({HeaderSized(rgb24, 0xFFFFFFF0), {}, {}, pixels24}), Outcome::ReadError},
      {"EndsInsideCoreHeader", Cut(File({CoreHeader(core24), {}, {}, {}}), 14 + 11), Outcome::ReadError},
      {"Planes0", WindowsFile(With(rgb24, [](Info& i) { i.planes = 0; }), {}, pixels24), Outcome::Invalid},
      {"Planes2", WindowsFile(With(rgb24, [](Info& i) { i.planes = 2; }), {}, pixels24), Outcome::Invalid},
      {"CorePlanes2", File({CoreHeader({3, 2, 2, 24}), {}, {}, pixels24}), Outcome::Invalid},
      {"Bpp0", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 0; }), {}, pixels24), Outcome::Invalid},
      {"Bpp2", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 2; }), {}, pixels24), Outcome::Invalid},
      {"Bpp7", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 7; }), {}, pixels24), Outcome::Invalid},
      {"Bpp15", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 15; }), {}, pixels24), Outcome::Invalid},
      {"Bpp64", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 64; }), {}, pixels24), Outcome::Invalid},
      {"Bpp1", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 1; }), Table4(2), Pattern(8)), Outcome::Windows},
      {"Bpp4", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 4; }), Table4(16), Pattern(8)), Outcome::Windows},
      {"Bpp32", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 32; }), {}, Pattern(24)), Outcome::Windows},
      {"CoreBpp2", File({CoreHeader({3, 2, 1, 2}), Table3(4), {}, pixels24}), Outcome::Invalid},
      {"CoreBpp16NoTable", File({CoreHeader({3, 2, 1, 16}), {}, {}, Pattern(16)}), Outcome::Os2},
      {"Width0", WindowsFile(With(rgb24, [](Info& i) { i.width = 0; }), {}, pixels24), Outcome::Invalid},
      {"WidthNegative", WindowsFile(With(rgb24, [](Info& i) { i.width = -3; }), {}, pixels24), Outcome::Invalid},
      {"Height0", WindowsFile(With(rgb24, [](Info& i) { i.height = 0; }), {}, pixels24), Outcome::Invalid},
      {"TopDown", WindowsFile(With(rgb24, [](Info& i) { i.height = -2; }), {}, pixels24), Outcome::Windows},
      {"CoreWidth0", File({CoreHeader({0, 2, 1, 24}), {}, {}, pixels24}), Outcome::Invalid},
      {"CoreHeight0", File({CoreHeader({3, 0, 1, 24}), {}, {}, pixels24}), Outcome::Invalid},
      {"CoreHeightAbove32767", File({CoreHeader({1, 40000, 1, 8}), Table3(256), {}, {}}), Outcome::Os2},
      {"Compression4", WindowsFile(With(rgb24, [](Info& i) { i.compression = 4; }), {}, pixels24), Outcome::Invalid},
      {"Compression5", WindowsFile(With(rgb24, [](Info& i) { i.compression = 5; }), {}, pixels24), Outcome::Invalid},
      {"Compression6", WindowsFile(With(bits16, [](Info& i) { i.compression = 6; }), masks16, pixels24),
       Outcome::Invalid},
      {"CompressionAllOnes", WindowsFile(With(rgb24, [](Info& i) { i.compression = 0xFFFFFFFF; }), {}, pixels24),
       Outcome::Invalid},
      {"Rle8", WindowsFile(rle8, Table4(256), {0, 1}), Outcome::Verbatim},
      {"Rle8At4Bpp", WindowsFile(With(rle8, [](Info& i) { i.bpp = 4; }), Table4(16), {0, 1}), Outcome::Invalid},
      {"Rle8TopDown", WindowsFile(With(rle8, [](Info& i) { i.height = -2; }), Table4(256), {0, 1}), Outcome::Invalid},
      {"Rle8EndsInsideTable", Cut(WindowsFile(rle8, Table4(256), {}), 14 + 40 + 1000), Outcome::ReadError},
      {"Rle4", WindowsFile(rle4, Table4(16), {0, 1}), Outcome::Verbatim},
      {"Rle4At8Bpp", WindowsFile(With(rle4, [](Info& i) { i.bpp = 8; }), Table4(256), {0, 1}), Outcome::Invalid},
      {"BitFields16", WindowsFile(bits16, masks16, Pattern(16)), Outcome::Windows},
      {"BitFields32", WindowsFile(With(bits16, [](Info& i) { i.bpp = 32; }), masks16, Pattern(24)), Outcome::Windows},
      {"BitFields24", WindowsFile(With(bits16, [](Info& i) { i.bpp = 24; }), masks16, pixels24), Outcome::Invalid},
      {"BitFields8", WindowsFile(With(bits16, [](Info& i) { i.bpp = 8; }), masks16, pixels24), Outcome::Invalid},
      {"BitFieldsIn44ByteHeader", WindowsFile(With(bits16, [](Info& i) { i.size = 44; }), {}, Pattern(16)),
       Outcome::Invalid},
      {"BitFieldsIn52ByteHeader",
       WindowsFile(With(bits16, [](Info& i) { i.size = 52; }), {}, Pattern(16)), Outcome::Windows},
      {"EndsInsideMasks", Cut(WindowsFile(bits16, masks16, {}), 14 + 40 + 11), Outcome::ReadError},
      {"EndsInsideMasksOfLongHeader", Cut(WindowsFile(With(bits16, [](Info& i) { i.size = 56; }), {}, {}), 14 + 50),
       Outcome::ReadError},
      {"ColorsUsed256", WindowsFile(With(pal8, [](Info& i) { i.colorsUsed = 256; }), Table4(256), pixels24),
       Outcome::Windows},
      {"ColorsUsed257", WindowsFile(With(pal8, [](Info& i) { i.colorsUsed = 257; }), Table4(257), pixels24),
       Outcome::Invalid},
      {"ColorsUsedHugeInShortFile", WindowsFile(With(pal8, [](Info& i) { i.colorsUsed = 0xFFFFFFFF; }), {}, {}),
       Outcome::Invalid},
      {"ColorsUsed200At1Bpp", WindowsFile(With(rgb24, [](Info& i) { i.bpp = 1, i.colorsUsed = 200; }), Table4(200),
                                          Pattern(8)),
       Outcome::Windows},
      {"EndsInsideDefaultTable", WindowsFile(pal8, Table4(10), {}), Outcome::ReadError},
      {"EndsInsideShortTable", Cut(WindowsFile(With(pal8, [](Info& i) { i.colorsUsed = 3; }), Table4(3), {}), 14 + 40 + 11),
       Outcome::ReadError},
      {"EndsInsideCoreTable", Cut(File({CoreHeader(core8), Table3(256), {}, {}}), 14 + 12 + 767), Outcome::ReadError},
      {"CoreTableComplete", File({CoreHeader(core8), Table3(256), {}, {}}), Outcome::Os2},
      {"EndsRightAfterTable", WindowsFile(pal8, Table4(256), {}), Outcome::Windows},
      {"InvalidBeforeShortData", Cut(WindowsFile(With(pal8, [](Info& i) { i.bpp = 7; }), {}, {}), 14 + 40),
       Outcome::Invalid},
  };
  return cases;
}

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class BitmapCodec_Load : public ::testing::TestWithParam<LoadCase> {};

TEST_P(BitmapCodec_Load, FormOrFailure) {
  const LoadCase& c = GetParam();
  EXPECT_STREQ(Name(Load(c.file)), Name(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, BitmapCodec_Load, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// ---- Limits: oversized pictures are refused from their headers alone ----

std::vector<LoadCase> LimitCases() {
  const std::uint32_t limit = static_cast<std::uint32_t>(bmp::kMaxPixelBytes);
  const Info rgb24;
  const Info rgb32 = With(rgb24, [](Info& i) { i.bpp = 32; });
  const auto sized = [&](std::int32_t width, std::int32_t height, std::uint32_t imageSize) {
    Info i = rgb32;
    i.width = width, i.height = height, i.imageSize = imageSize;
    return WindowsFile(i, {}, {});
  };
  const auto offsetBy = [&](std::uint32_t gap) {
    Parts p{InfoHeader(rgb24), {}, {}, Pattern(24)};
    p.dataOffset = 14 + 40 + gap;
    return File(p);
  };
  return {
      {"ImageSizeAtLimit", sized(3, 2, limit), Outcome::Windows},
      {"ImageSizeAboveLimit", sized(3, 2, limit + 1), Outcome::Invalid},
      {"ImageSizeAllOnes", sized(3, 2, 0xFFFFFFFF), Outcome::Invalid},
      {"DimensionsAtLimit", sized(8192, 8192, 0), Outcome::Windows},
      {"DimensionsAtLimitTopDown", sized(8192, -8192, 0), Outcome::Windows},
      {"WidthAboveLimit", sized(8193, 8192, 0), Outcome::Invalid},
      {"HeightAboveLimit", sized(8192, -8193, 0), Outcome::Invalid},
      {"DimensionsAboveLimitWithSmallImageSize", sized(9000, 9000, 16), Outcome::Invalid},
      {"ProductWouldOverflow64Bits", sized(0x7FFFFFFF, 0x7FFFFFFF, 0), Outcome::Invalid},
      {"MostNegativeHeight", sized(0x7FFFFFFF, INT32_MIN, 0), Outcome::Invalid},
      {"OneRowAtLimit", sized(static_cast<std::int32_t>(limit / 4), 1, 0), Outcome::Windows},
      {"OneRowAboveLimit", sized(static_cast<std::int32_t>(limit / 4 + 1), 1, 0), Outcome::Invalid},
      {"CoreLargest", File({CoreHeader({65535, 65535, 1, 32}), {}, {}, {}}), Outcome::Invalid},
      {"CoreWideRow", File({CoreHeader({65535, 1, 1, 32}), {}, {}, {}}), Outcome::Os2},
      {"RleDecodedAboveLimit",
       WindowsFile(With(rgb24, [](Info& i) { i.bpp = 8, i.compression = 1, i.width = 65536, i.height = 8192, i.imageSize = 2; }),
                   Table4(256), {0, 1}),
       Outcome::Invalid},
      {"GapAtLimit", offsetBy(limit), Outcome::Windows},
      {"GapAboveLimit", offsetBy(limit + 1), Outcome::Invalid},
      {"OffsetAllOnes", offsetBy(0xFFFFFFFF - 54), Outcome::Invalid},
  };
}

class BitmapCodec_Limits : public ::testing::TestWithParam<LoadCase> {};

TEST_P(BitmapCodec_Limits, RefusedWithoutLargeAllocations) {
  const LoadCase& c = GetParam();
  std::size_t largest;
  Outcome outcome;
  {
    AllocationProbe probe;
    outcome = Load(c.file);
    largest = probe.Largest();
  }
  EXPECT_STREQ(Name(outcome), Name(c.expected));
  // The header copy, the colour table and one pass buffer, nothing near the picture's size.
  EXPECT_LE(largest, std::size_t{64} * 1024 + 4096);
}

INSTANTIATE_TEST_SUITE_P(Cases, BitmapCodec_Limits, ::testing::ValuesIn(LimitCases()),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// ---- Writing: the exact bytes of the archive file ----

struct RewriteCase {
  std::string name;
  Bytes source;
  Bytes expected;
};

std::vector<RewriteCase> RewriteCases() {
  std::vector<RewriteCase> cases;

  {  // An uncompressed 24-bit file: only the reserved words and the image size change.
    Info info;
    Parts src{InfoHeader(info), {}, {}, Pattern(24)};
    src.reserved1 = 0x1234, src.reserved2 = 0xFFFF;
    src.fileSize = 7;
    info.imageSize = 24;
    cases.push_back({"Plain24Bit", File(src), File({InfoHeader(info), {}, {}, Pattern(24)})});
  }
  {  // Top-down with its image size given: unchanged.
    Info info;
    info.height = -2, info.imageSize = 24, info.colorsImportant = 5;
    const Bytes file = WindowsFile(info, {}, Pattern(24));
    cases.push_back({"TopDown24BitUnchanged", file, file});
  }
  {  // A V5 header is cut to 40 bytes and its masks move behind it.
    Info v5;
    v5.size = 124, v5.bpp = 32, v5.compression = 3, v5.width = 2, v5.height = -2, v5.colorsImportant = 1;
    v5.tail = Concat({Words({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0x73524742}), Pattern(20)});
    Info v1 = v5;
    v1.size = 40, v1.tail.clear(), v1.imageSize = 16;
    cases.push_back({"V5HeaderCutTo40MasksMoved", WindowsFile(v5, {}, Pattern(16)),
                     WindowsFile(v1, Words({0x00FF0000, 0x0000FF00, 0x000000FF}), Pattern(16))});
  }
  {  // A V4 header without masks is cut to 40 bytes.
    Info v4;
    v4.size = 108, v4.tail = Pattern(68, 0x33);
    Info v1 = v4;
    v1.size = 40, v1.tail.clear(), v1.imageSize = 24;
    cases.push_back({"V4HeaderCutTo40", WindowsFile(v4, {}, Pattern(24)), WindowsFile(v1, {}, Pattern(24))});
  }
  {  // 16-bit bit fields after a 40-byte header.
    Info info;
    info.bpp = 16, info.compression = 3, info.imageSize = 16;
    const Bytes file = WindowsFile(info, Words({0x7C00, 0x03E0, 0x001F}), Pattern(16));
    cases.push_back({"BitFields16Unchanged", file, file});
  }
  {  // 32-bit bit fields with an optional colour table behind the masks.
    Info info;
    info.bpp = 32, info.compression = 3, info.imageSize = 24, info.colorsUsed = 2;
    const Bytes file = WindowsFile(info, Concat({Words({0xFF0000, 0xFF00, 0xFF}), Table4(2)}), Pattern(24));
    cases.push_back({"BitFields32WithTable", file, file});
  }
  {  // 24-bit with an optional table of two entries.
    Info info;
    info.imageSize = 24, info.colorsUsed = 2;
    const Bytes file = WindowsFile(info, Table4(2), Pattern(24));
    cases.push_back({"OptionalTable24Bit", file, file});
  }
  {  // An 8-bit picture with a short table keeps its length.
    Info info;
    info.bpp = 8, info.width = 5, info.height = 3, info.colorsUsed = 3, info.imageSize = 24;
    const Bytes file = WindowsFile(info, Table4(3), Pattern(24));
    cases.push_back({"ShortTable8Bit", file, file});
  }
  {  // Colours used 0 means the full table, and the full count is written.
    Info info;
    info.bpp = 4;
    Info out = info;
    out.colorsUsed = 16, out.imageSize = 8;
    cases.push_back({"FullTableCounted4Bit", WindowsFile(info, Table4(16), Pattern(8)), WindowsFile(out, Table4(16), Pattern(8))});
  }
  {  // 1-bit with a table larger than its pixels need.
    Info info;
    info.bpp = 1, info.width = 10, info.colorsUsed = 5, info.imageSize = 8;
    const Bytes file = WindowsFile(info, Table4(5), Pattern(8));
    cases.push_back({"LongTable1Bit", file, file});
  }
  {  // The core form stays the core form, its table 2^bpp 3-byte entries.
    Parts src{CoreHeader({5, 3, 1, 8}), Table3(256), {}, Pattern(24)};
    src.reserved1 = 1, src.reserved2 = 2;
    cases.push_back({"Core8Bit", File(src), File({src.header, src.body, {}, src.pixels})});
    const Bytes mono = File({CoreHeader({10, 2, 1, 1}), Table3(2), {}, Pattern(8)});
    cases.push_back({"Core1Bit", mono, mono});
    const Bytes rgb = File({CoreHeader({3, 2, 1, 24}), {}, {}, Pattern(24)});
    cases.push_back({"Core24Bit", rgb, rgb});
  }
  {  // Run-length data: the whole file is copied, gaps, odd fields and trailing bytes included.
    Info rle;
    rle.size = 108, rle.bpp = 8, rle.compression = 1, rle.colorsUsed = 2, rle.imageSize = 6;
    Parts p{InfoHeader(rle), Table4(2), Pattern(5, 9), {2, 5, 0, 0, 0, 1, 0xEE, 0xEE}};
    p.reserved1 = 0xABCD, p.fileSize = 3;
    const Bytes file = File(p);
    cases.push_back({"Rle8CopiedVerbatim", file, file});
    Info rle4;
    rle4.bpp = 4, rle4.compression = 2;
    Parts q{InfoHeader(rle4), Table4(16), {}, {3, 0x12, 0, 0, 0, 1}};
    q.dataOffset = 20;  // points into the table
    const Bytes file4 = File(q);
    cases.push_back({"Rle4CopiedVerbatim", file4, file4});
  }
  {  // Pixel data cut short comes out zero-filled to its full size.
    Info info;
    Info out = info;
    out.imageSize = 24;
    cases.push_back({"TruncatedPixelsZeroFilled", WindowsFile(info, {}, Pattern(5)),
                     WindowsFile(out, {}, ZeroFrom(Pattern(24), 5))});
    cases.push_back({"NoPixelsAllZero", WindowsFile(info, {}, {}), WindowsFile(out, {}, Bytes(24))});
    const Bytes core = File({CoreHeader({5, 3, 1, 8}), Table3(256), {}, Pattern(24)});
    cases.push_back({"CoreTruncatedZeroFilled", Cut(core, core.size() - 20), ZeroFrom(core, core.size() - 20)});
  }
  {  // An image size beyond rows x row length is passed through whole; a smaller one cuts the data.
    Info big;
    big.imageSize = 30;
    const Bytes file = WindowsFile(big, {}, Pattern(30));
    cases.push_back({"ImageSizeLargerThanRows", file, file});
    Info small = big;
    small.imageSize = 10;
    cases.push_back({"ImageSizeSmallerThanRows", WindowsFile(small, {}, Pattern(24)), WindowsFile(small, {}, Pattern(10))});
  }
  cases.push_back({"ZeroBytes", {}, {}});
  {  // A gap before the pixel data is skipped; the pixels are the ones the file points to.
    Info info;
    Info out = info;
    out.imageSize = 24;
    cases.push_back({"GapSkipped", File({InfoHeader(info), {}, Pattern(10, 0x77), Pattern(24)}),
                     WindowsFile(out, {}, Pattern(24))});
    Parts beyond{InfoHeader(info), {}, Pattern(10, 0x77), {}};
    beyond.dataOffset = 14 + 40 + 100;
    cases.push_back({"GapBeyondEndGivesZeros", File(beyond), WindowsFile(out, {}, Bytes(24))});
    Info pal = info;
    pal.bpp = 8, pal.colorsUsed = 4, pal.imageSize = 16;
    Parts early{InfoHeader(pal), Table4(4), {}, Pattern(16)};
    early.dataOffset = 20;
    cases.push_back({"OffsetInsideTableIgnored", File(early), WindowsFile(pal, Table4(4), Pattern(16))});
    Parts core{CoreHeader({3, 2, 1, 1}), Table3(2), Pattern(3, 0x99), Pattern(8)};
    cases.push_back({"CoreGapSkipped", File(core), File({core.header, core.body, {}, core.pixels})});
  }
  return cases;
}

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class BitmapCodec_Rewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(BitmapCodec_Rewrite, WritesExpectedBytesWithAnyChunkSize) {
  const RewriteCase& c = GetParam();
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1} << 20}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    const Written w = LoadAndWrite(c.source, chunk);
    EXPECT_EQ(w.bytes, c.expected) << FirstDifference(w.bytes, c.expected);
  }
}

// The written file loads again to the same picture, in the same form, and is
// written again to the same bytes.
TEST_P(BitmapCodec_Rewrite, RoundTripIsStable) {
  const RewriteCase& c = GetParam();
  const Written first = LoadAndWrite(c.source);
  const Written second = LoadAndWrite(first.bytes);
  EXPECT_EQ(second.headers.form, first.headers.form);
  EXPECT_TRUE(second.headers.picture == first.headers.picture);
  EXPECT_EQ(second.headers.pixelOffset, first.headers.pixelOffset);
  EXPECT_EQ(second.bytes, first.bytes) << FirstDifference(second.bytes, first.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, BitmapCodec_Rewrite, ::testing::ValuesIn(RewriteCases()),
                         [](const ::testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

// ---- What a display needs to know ----

TEST(BitmapCodec_Picture, DescribesUncompressedPicture) {
  Info info;
  info.height = -2, info.bpp = 8, info.colorsUsed = 2, info.xPelsPerMeter = 11, info.yPelsPerMeter = 12;
  info.colorsImportant = 1;
  const Bytes table = {1, 2, 3, 4, 5, 6, 7, 8};
  const Written w = LoadAndWrite(File({InfoHeader(info), table, Pattern(6), Pattern(8)}));
  const bmp::Picture& p = w.headers.picture;
  EXPECT_EQ(w.headers.form, Form::Windows);
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, -2);
  EXPECT_TRUE(p.TopDown());
  EXPECT_EQ(p.bitsPerPixel, 8);
  EXPECT_EQ(p.compression, bmp::Compression::None);
  EXPECT_EQ(p.imageSize, 8u);
  EXPECT_EQ(p.xPelsPerMeter, 11);
  EXPECT_EQ(p.yPelsPerMeter, 12);
  EXPECT_EQ(p.colorsImportant, 1u);
  ASSERT_EQ(p.colorTable.size(), 2u);
  EXPECT_TRUE((p.colorTable[1] == bmp::ColorEntry{5, 6, 7, 8}));
  EXPECT_EQ(w.headers.pixelOffset, 14u + 40 + 8);
  EXPECT_EQ(w.headers.pixelBytes, 8u);
  EXPECT_EQ(w.headers.head.size(), w.headers.pixelOffset);
}

TEST(BitmapCodec_Picture, DescribesMasksOfLongHeader) {
  Info v4;
  v4.size = 108, v4.bpp = 16, v4.compression = 3, v4.tail = Words({0xF800, 0x07E0, 0x001F});
  const Written w = LoadAndWrite(WindowsFile(v4, {}, Pattern(16)));
  EXPECT_EQ(w.headers.picture.compression, bmp::Compression::BitFields);
  EXPECT_EQ(w.headers.picture.masks, (std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}));
  EXPECT_FALSE(w.headers.picture.TopDown());
  EXPECT_EQ(w.headers.pixelOffset, 14u + 40 + 12);
}

TEST(BitmapCodec_Picture, DescribesCoreTableWithZeroReserved) {
  const Written w = LoadAndWrite(File({CoreHeader({3, 2, 1, 1}), {10, 20, 30, 40, 50, 60}, {}, Pattern(8)}));
  const bmp::Picture& p = w.headers.picture;
  EXPECT_EQ(w.headers.form, Form::Os2);
  EXPECT_EQ(p.imageSize, 8u);
  ASSERT_EQ(p.colorTable.size(), 2u);
  EXPECT_TRUE((p.colorTable[0] == bmp::ColorEntry{10, 20, 30, 0}));
  EXPECT_TRUE((p.colorTable[1] == bmp::ColorEntry{40, 50, 60, 0}));
  EXPECT_EQ(w.headers.pixelOffset, 14u + 12 + 6);
}

TEST(BitmapCodec_Picture, RunLengthPixelsStartWhereTheFilePointsPastItsTable) {
  Info rle;
  rle.bpp = 4, rle.compression = 2, rle.imageSize = 4;
  const Written pointed = LoadAndWrite(File({InfoHeader(rle), Table4(16), Pattern(9), {0, 1, 0, 0}}));
  EXPECT_EQ(pointed.headers.form, Form::Verbatim);
  EXPECT_EQ(pointed.headers.picture.compression, bmp::Compression::Rle4);
  EXPECT_EQ(pointed.headers.pixelOffset, 14u + 40 + 64 + 9);
  Parts early{InfoHeader(rle), Table4(16), {}, {0, 1, 0, 0}};
  early.dataOffset = 30;
  EXPECT_EQ(LoadAndWrite(File(early)).headers.pixelOffset, 14u + 40 + 64);
}

// ---- Memory: the pixel data passes through one chunk buffer ----

TEST(BitmapCodec_Memory, PixelDataPassesThroughOneChunk) {
  Info info;
  info.width = 1024, info.height = 1024, info.bpp = 32;  // 4 MiB of pixels
  const Bytes headers = WindowsFile(info, {}, {});
  const std::uint64_t pixelBytes = 1024ull * 1024 * 4;
  const std::uint64_t present = 1024 * 1024 + 5;  // the rest is missing
  const std::size_t chunk = 256 * 1024;

  MemorySource headerSrc(headers);
  const BitmapHeaders h = bmp::ReadBitmapHeaders(headerSrc);
  ASSERT_EQ(h.pixelBytes, pixelBytes);
  PatternSource rest(present);
  PatternCheckSink sink(h.head.size(), present);
  std::size_t count;
  std::size_t largest;
  {
    AllocationProbe probe;
    bmp::WriteBitmap(h, rest, sink, chunk);
    count = probe.Count();
    largest = probe.Largest();
  }
  EXPECT_EQ(sink.written, h.head.size() + pixelBytes);
  EXPECT_EQ(sink.mismatches, 0u) << "first at pixel byte " << sink.firstMismatch;
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(largest, chunk);
}

TEST(BitmapCodec_Memory, VerbatimCopyPassesThroughOneChunk) {
  Info rle;
  rle.bpp = 8, rle.compression = 1, rle.colorsUsed = 1;
  const Bytes headers = WindowsFile(rle, Table4(1), {});
  const std::uint64_t rest = 1024 * 1024 + 3;
  MemorySource headerSrc(headers);
  const BitmapHeaders h = bmp::ReadBitmapHeaders(headerSrc);
  ASSERT_EQ(h.form, Form::Verbatim);
  PatternSource restSrc(rest);
  PatternCheckSink sink(h.head.size(), rest);
  std::size_t count;
  {
    AllocationProbe probe;
    bmp::WriteBitmap(h, restSrc, sink, 64 * 1024);
    count = probe.Count();
  }
  EXPECT_EQ(h.head, headers);
  EXPECT_EQ(sink.written, headers.size() + rest);
  EXPECT_EQ(sink.mismatches, 0u) << "first at byte " << sink.firstMismatch;
  EXPECT_EQ(count, 1u);
}

}  // namespace
