/*
 * Checks that ReadPictureSize finds a picture's width and height in its header bytes, and that
 * FitsPreviewBudget draws its line at the right pixel count. Files are built in memory by the
 * picturetest helpers or loaded as fixtures, and reach the reader through MemoryBytes, which
 * serves byte ranges and tallies the requests. Results become text, so that a size and the lack of
 * one compare as plain strings. Tables of cases run through ExpectSizes; the test of read limits
 * holds its own MemoryBytes, because it needs the tallies afterwards.
 */
#include "picture/PictureSize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/unit/PictureHeaders.h"

namespace {

using namespace picturetest;

// A file in memory that counts what is asked of it.
class MemoryBytes : public PictureBytes {
 public:
  explicit MemoryBytes(Bytes data) : data_(std::move(data)) {}

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    // Counted before the bounds check, so that reads past the end and reads of nothing add to the
    // tallies too.
    ++reads_;
    requested_ += count;
    if (offset >= data_.size() || count == 0) return 0;
    // The check above puts offset below the size, so the subtraction cannot wrap, as offset +
    // count could near 2^64. Of 10 bytes, a read of 5 at offset 8 gets 2.
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(count, data_.size() - offset));
    std::memcpy(buffer, data_.data() + offset, got);
    return got;
  }

  int Reads() const { return reads_; }
  // The sum of the counts asked for, not of the bytes delivered: asking 1000 bytes of a 100-byte
  // file adds 1000.
  std::uint64_t Requested() const { return requested_; }

 private:
  Bytes data_;
  int reads_ = 0;
  std::uint64_t requested_ = 0;
};

// Each call wraps a fresh copy of the file, so no state passes between cases. The tallies are lost
// with the local reader.
std::optional<PictureSize> SizeOf(ImageFormat format, const Bytes& file) {
  MemoryBytes bytes(file);
  return ReadPictureSize(format, bytes);
}

// "W x H" or "nothing", for comparisons that print well.
std::string Text(const std::optional<PictureSize>& size) {
  return size ? std::to_string(size->width) + " x " + std::to_string(size->height) : "nothing";
}
std::string Text(std::uint32_t width, std::uint32_t height) { return Text(PictureSize{width, height}); }

// A file that cannot be opened gives empty Bytes, not an error; the first test over kFixtures
// asserts against that. Binary mode matters on Windows, where text mode would translate
// line-ending bytes and shift the offsets behind them.
Bytes Fixture(const std::string& name) {
  std::ifstream in(std::string(TAPESTRA_UNIT_FIXTURES) + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SizeCase {
  const char* what;
  ImageFormat format;
  Bytes file;
  std::string expected;  // Text() of the size
};

void ExpectSizes(const std::vector<SizeCase>& cases) {
  for (const SizeCase& c : cases) EXPECT_EQ(Text(SizeOf(c.format, c.file)), c.expected) << c.what;
}

// Real files, as ImageMagick writes them (scripts/make-size-fixtures.sh), 260 by 257.
const struct {
  const char* name;
  ImageFormat format;
} kFixtures[] = {
    {"size-260x257.png", ImageFormat::Png},
    {"size-260x257.gif", ImageFormat::Gif},
    {"size-260x257.bmp", ImageFormat::Bmp},
    {"size-260x257.v5.bmp", ImageFormat::Bmp},
    {"size-260x257.core.bmp", ImageFormat::Bmp},
    {"size-260x257.jpg", ImageFormat::Jpeg},
    {"size-260x257.progressive.jpg", ImageFormat::Jpeg},
    {"size-260x257.webp", ImageFormat::WebP},
    {"size-260x257.lossless.webp", ImageFormat::WebP},
    {"size-260x257.alpha.webp", ImageFormat::WebP},
    {"size-260x257.tif", ImageFormat::Tiff},
    {"size-260x257.msb.tif", ImageFormat::Tiff},
    {"size-260x257.big.tif", ImageFormat::Tiff},
    // Cut into tiles of 260 by 258, each with its own spatial extents.
    {"size-260x257.heic", ImageFormat::Heic},
    {"size-260x257.avif", ImageFormat::Avif},
};

TEST(PictureSize_ReadPictureSize, ReadsTheSizeOfRealFilesOfEveryFormImageMagickWrites) {
  for (const auto& fixture : kFixtures) {
    const Bytes file = Fixture(fixture.name);
    ASSERT_FALSE(file.empty()) << fixture.name;
    const std::optional<ImageFormat> format =
        DetectImageFormat(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    EXPECT_EQ(format, fixture.format) << fixture.name;
    // The sides differ, so a swap shows, and both are above 255, so one byte cannot hold them. 260
    // is 0x0104 and would read as 1025 in the wrong byte order; 257 is 0x0101 and reads the same
    // either way.
    EXPECT_EQ(Text(SizeOf(fixture.format, file)), Text(260, 257)) << fixture.name;
  }
}

// Cut anywhere, a real file gives its true size or nothing: never another size.
TEST(PictureSize_ReadPictureSize, RealFilesCutShortGiveTheirSizeOrNothing) {
  for (const auto& fixture : kFixtures) {
    const Bytes file = Fixture(fixture.name);
    // The comparison comes before the decrement, so the body sees file.size() - 1 down to 0. The
    // uncut file is left to the test above.
    for (std::size_t length = file.size(); length-- > 0;) {
      const std::string size = Text(SizeOf(fixture.format, file.substr(0, length)));
      ASSERT_TRUE(size == Text(260, 257) || size == "nothing") << fixture.name << " cut to " << length << ": " << size;
    }
    // The loop accepts the true size at any length; this pins down that 8 bytes are too few. In a
    // GIF they hold the signature and the width, and the height begins at the ninth byte.
    EXPECT_EQ(Text(SizeOf(fixture.format, file.substr(0, 8))), "nothing") << fixture.name;
  }
}

// The sides run to the limits of their fields. A core bitmap header has unsigned 16-bit sides, so
// 0xFFFF must not become -1. In the later headers a negative height means rows from the top down.
// INT32_MIN is the hard case: its magnitude 2^31 does not fit std::int32_t, so plain negation
// would overflow.
TEST(PictureSize_ReadPictureSize, ReadsPngBmpGifAndWebPHeaders) {
  // A GIF's size is its screen, widened to hold the first image: 20 x 60 at (90, 10) ends at 110 x
  // 70, past a screen of 100 x 50. Lossy WebP keeps scaling in the top 2 bits of each 16-bit side:
  // 0xC000 | 1920 is 0xC780, and the low 14 bits give 0x0780 = 1920. The other WebP kinds store
  // side - 1, so 16384 fits 14 bits as 0x3FFF and 1 << 24 fits 24 bits as 0xFFFFFF.
  ExpectSizes({
      {"PNG", ImageFormat::Png, Png(16000, 9000), Text(16000, 9000)},
      {"PNG, the largest sides", ImageFormat::Png, Png(0x7FFFFFFF, 1), Text(0x7FFFFFFF, 1)},
      {"bitmap, core header", ImageFormat::Bmp, BmpCore(0xFFFF, 0x0102), Text(0xFFFF, 0x0102)},
      {"bitmap, info header", ImageFormat::Bmp, BmpInfo(70000, 300), Text(70000, 300)},
      {"bitmap, top-down", ImageFormat::Bmp, BmpInfo(640, -480), Text(640, 480)},
      {"bitmap, top-down at the most", ImageFormat::Bmp, BmpInfo(1, INT32_MIN), Text(1, 0x80000000u)},
      {"bitmap, V4 header", ImageFormat::Bmp, BmpInfo(33, 44, 108), Text(33, 44)},
      {"bitmap, V5 header", ImageFormat::Bmp, BmpInfo(33, -44, 124), Text(33, 44)},
      {"GIF, image on the screen", ImageFormat::Gif, Gif(300, 200, {10, 20, 100, 50}), Text(300, 200)},
      {"GIF, image past the screen", ImageFormat::Gif, Gif(100, 50, {90, 10, 20, 60}), Text(110, 70)},
      {"GIF, screen of 0", ImageFormat::Gif, Gif(0, 0, {0, 0, 40, 30}), Text(40, 30)},
      {"GIF, extensions before the image", ImageFormat::Gif,
       Gif(320, 240, {0, 0, 320, 240}, GifExtension(0xF9, {4}) + GifExtension(0xFF, {11, 255, 3, 0x80})),
       Text(320, 240)},
      {"GIF without a global colour table", ImageFormat::Gif,
       "GIF87a" + Little(7, 2) + Little(5, 2) + Bytes(3, '\0') + GifDescriptor({0, 0, 7, 5}), Text(7, 5)},
      {"WebP, lossy", ImageFormat::WebP, WebP("VP8 ", Vp8(0x3FFF, 0x2A5)), Text(0x3FFF, 0x2A5)},
      {"WebP, lossy with scaling bits", ImageFormat::WebP, WebP("VP8 ", Vp8(0xC000 | 1920, 0x4000 | 1080)),
       Text(1920, 1080)},
      {"WebP, lossless", ImageFormat::WebP, WebP("VP8L", Vp8l(16384, 3)), Text(16384, 3)},
      {"WebP, lossless of one pixel", ImageFormat::WebP, WebP("VP8L", Vp8l(1, 1)), Text(1, 1)},
      {"WebP, extended", ImageFormat::WebP, WebP("VP8X", Vp8x(1 << 24, 70000)), Text(1 << 24, 70000)},
  });
}

TEST(PictureSize_ReadPictureSize, ReadsTheFirstDirectoryOfTiffBigTiffAndJpegXr) {
  const std::vector<TiffEntry> shortSides = {{254, kLong, 1, 0}, {256, kShort, 1, 0x1234}, {257, kShort, 1, 0x0567}};
  const std::vector<TiffEntry> longSides = {{256, kLong, 1, 0x12345}, {257, kLong, 1, 0x6789A}, {258, kShort, 1, 8}};
  // A big-endian SHORT fills the first 2 bytes of the 4-byte value field; read as one 32-bit
  // number, 0x1234 would become 0x12340000. Of a tag stated twice the first counts: 5, not 7. A
  // LONG8 is accepted in BigTIFF as long as it fits 32 bits, hence 0xFFFFFFFF. JPEG XR shares the
  // directory layout but has its own tags for the sides, 0xBC80 and 0xBC81.
  ExpectSizes({
      {"TIFF, II, SHORT", ImageFormat::Tiff, Tiff(true, shortSides), Text(0x1234, 0x0567)},
      {"TIFF, MM, SHORT", ImageFormat::Tiff, Tiff(false, shortSides), Text(0x1234, 0x0567)},
      {"TIFF, II, LONG", ImageFormat::Tiff, Tiff(true, longSides), Text(0x12345, 0x6789A)},
      {"TIFF, MM, LONG", ImageFormat::Tiff, Tiff(false, longSides), Text(0x12345, 0x6789A)},
      {"TIFF, one of each", ImageFormat::Tiff, Tiff(false, {{256, kShort, 1, 640}, {257, kLong, 1, 100000}}),
       Text(640, 100000)},
      {"TIFF, a tag stated twice", ImageFormat::Tiff,
       Tiff(true, {{256, kShort, 1, 5}, {256, kShort, 1, 7}, {257, kShort, 1, 9}}), Text(5, 9)},
      {"BigTIFF, II, SHORT", ImageFormat::Tiff, BigTiff(true, shortSides), Text(0x1234, 0x0567)},
      {"BigTIFF, MM, LONG", ImageFormat::Tiff, BigTiff(false, longSides), Text(0x12345, 0x6789A)},
      {"BigTIFF, LONG8", ImageFormat::Tiff, BigTiff(true, {{256, kLong8, 1, 0xFFFFFFFF}, {257, kLong8, 1, 3}}),
       Text(0xFFFFFFFF, 3)},
      {"BigTIFF, MM, LONG8", ImageFormat::Tiff, BigTiff(false, {{256, kLong8, 1, 70000}, {257, kShort, 1, 2}}),
       Text(70000, 2)},
      {"JPEG XR, SHORT", ImageFormat::JpegXr,
       JpegXr({{0xBC01, 1, 16, 0}, {0xBC80, kShort, 1, 3840}, {0xBC81, kShort, 1, 2160}}), Text(3840, 2160)},
      {"JPEG XR, LONG", ImageFormat::JpegXr, JpegXr({{0xBC80, kLong, 1, 100000}, {0xBC81, kLong, 1, 7}}),
       Text(100000, 7)},
      // TIFF's own tags mean nothing in JPEG XR, and JPEG XR's nothing in TIFF.
      {"JPEG XR with TIFF's tags", ImageFormat::JpegXr, JpegXr(shortSides), "nothing"},
      {"TIFF with JPEG XR's tags", ImageFormat::Tiff,
       Tiff(true, {{0xBC80, kShort, 1, 3840}, {0xBC81, kShort, 1, 2160}}), "nothing"},
  });
}

TEST(PictureSize_ReadPictureSize, TakesTheSpatialExtentsOfTheHeifPrimaryItem) {
  // Item 1 is the whole picture, items 2 and 3 its tiles.
  const Bytes properties = Box("hvcC", "config") + Ispe(512, 512) + Ispe(1024, 600) + Box("colr", "nclx");
  // Places count from 1: hvcC is 1, the two spatial extents are 2 and 3, colr is 4. Item 1 gets
  // 1024 x 600 through place 3. The tiles are listed first, so taking the first association or the
  // first extents would give 512 x 512.
  const Bytes tiles = Ipma({{2, {1, 2}}, {3, {1, 2}}, {1, {4, 3}}});
  // Each case that gives nothing breaks one link from the primary id to its extents: id 4 has no
  // associations, places 1 and 4 hold no extents, place 9 lies past the four properties, and the
  // cut ispe states a width without a height. The extents of another item must not be used
  // instead.
  ExpectSizes({
      {"the primary item, not the larger tile", ImageFormat::Heic, Heif(1, properties, tiles), Text(1024, 600)},
      {"the primary item a tile", ImageFormat::Heic, Heif(3, properties, tiles), Text(512, 512)},
      {"AVIF", ImageFormat::Avif, Heif(1, Ispe(7, 9), Ipma({{1, {1}}})), Text(7, 9)},
      {"an unknown box before meta", ImageFormat::Heic,
       Box("free", Bytes(100, '\0')) + Heif(1, Ispe(7, 9), Ipma({{1, {1}}})), Text(7, 9)},
      {"no item named primary", ImageFormat::Heic, Heif(4, properties, tiles), "nothing"},
      {"the primary item without spatial extents", ImageFormat::Heic, Heif(1, properties, Ipma({{1, {1, 4}}})),
       "nothing"},
      {"a place past the properties", ImageFormat::Heic, Heif(1, properties, Ipma({{1, {9}}})), "nothing"},
      {"spatial extents cut short", ImageFormat::Heic,
       Heif(1, FullBox("ispe", 0, 0, Big(640, 4)), Ipma({{1, {1}}})), "nothing"},
  });

  // Version 1 of pitm and ipma: 32-bit item ids; flag 1: 15-bit places.
  const Bytes ftyp = Box("ftyp", "avif" + Bytes(4, '\0') + "avifmif1");
  // 200 empty boxes push the spatial extents to place 201, which a 7-bit place, at most 127,
  // cannot name.
  Bytes manyProperties;
  for (int i = 0; i < 200; ++i) manyProperties += Box("free", "");
  manyProperties += Ispe(4000, 3000);
  // An entry is a 4-byte id, a count of 1 and a 2-byte place whose top bit is the essential flag,
  // so 0x8000 | 201 means place 201. Cut to 16 bits, the id 70001 would turn into 4465.
  const Bytes ipma = FullBox("ipma", 1, 1, Big(2, 4) + Big(70000, 4) + "\x01" + Big(0x8000 | 1, 2) + Big(70001, 4) +
                                               "\x01" + Big(0x8000 | 201, 2));
  const Bytes meta = FullBox("meta", 0, 0, FullBox("pitm", 1, 0, Big(70001, 4)) +
                                               Box("iprp", Box("ipco", manyProperties) + ipma));
  ExpectSizes({{"32-bit ids, 15-bit places", ImageFormat::Avif, ftyp + meta, Text(4000, 3000)}});
  // A box of 64-bit size, and one that runs to the end of the file.
  const Bytes largeMeta = Big(1, 4) + "meta" + Big(16 + meta.size() - 8, 8) + meta.substr(8);
  const Bytes openMeta = Big(0, 4) + meta.substr(4);
  // In largeMeta the 32-bit size is 1 and the true size follows the type in 8 bytes. The header
  // grows from 8 bytes to 16, so the stated size is meta.size() + 8. In openMeta a size of 0
  // leaves the end open.
  ExpectSizes({{"meta of 64-bit size", ImageFormat::Avif, ftyp + largeMeta, Text(4000, 3000)},
               {"meta to the end of the file", ImageFormat::Avif, ftyp + openMeta, Text(4000, 3000)}});
}

TEST(PictureSize_ReadPictureSize, ReadsTheFirstFrameHeaderOfEveryJpegKind) {
  std::vector<SizeCase> cases;
  // 0xC4, 0xC8 and 0xCC are left out, as they do not begin a frame; 0xC4 and 0xCC appear below as
  // segments to skip.
  for (std::uint8_t marker : {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
    cases.push_back({"a frame header", ImageFormat::Jpeg, Jpeg(marker, 0x1234, 0x0ABC), Text(0x1234, 0x0ABC)});
  }
  // Tables, a comment, fill bytes and a restart marker before the frame header.
  const Bytes before = JpegSegment(0xDB, Bytes(65, '\x01')) + JpegSegment(0xC4, Bytes(30, '\x02')) +
                       JpegSegment(0xCC, Bytes(2, '\x03')) + JpegSegment(0xFE, "comment") + "\xFF\xFF\xFF" +
                       "\xFF\xD3" + JpegSegment(0xE1, Bytes(65533, 'e'));
  cases.push_back({"segments before", ImageFormat::Jpeg, Jpeg(0xC2, 65535, 1), Text(65535, 1)});
  // The 65533 bytes in the 0xE1 segment bring its length field to the maximum of 65535, since the
  // field counts its own 2 bytes. The restart marker 0xFFD3 has no length field; reading one would
  // take the next marker for a length and lose the place.
  cases.push_back({"segments before", ImageFormat::Jpeg, Jpeg(0xC0, 4000, 3000, before), Text(4000, 3000)});
  // The number of lines left to a DNL marker after the first scan.
  cases.push_back({"0 lines", ImageFormat::Jpeg, Jpeg(0xC0, 4000, 0), "nothing"});
  ExpectSizes(cases);
}

TEST(PictureSize_ReadPictureSize, ReadsTheJpegXlSizeHeaderBareAndInItsContainer) {
  // Small: sides in eighths (5 bits each); else a 2-bit selector of 9, 13, 18 or
  // 30 bits of side-1; a 3-bit ratio between them.
  const Bytes small = JxlBits().Put(1, 1).Put(3, 5).Put(0, 3).Put(7, 5).Codestream();
  // In order: not small, selector 0 for 9 bits, 256 for a height of 257, ratio 0 for a width of
  // its own, selector 1 for 13 bits, 4999 for a width of 5000. That makes 30 bits.
  const Bytes sides = JxlBits().Put(0, 1).Put(0, 2).Put(256, 9).Put(0, 3).Put(1, 2).Put(4999, 13).Codestream();
  // Ratio 5 is 16:9, so only the height is stored: 1079 means 1080 lines, and 1080 * 16 / 9 =
  // 1920.
  const Bytes wide = JxlBits().Put(0, 1).Put(1, 2).Put(1079, 13).Put(5, 3).Codestream();
  // Selector 3 brings 30 bits, all set, for 2^30 lines. Ratio 7 doubles that to 2^31, which fits
  // std::uint32_t but not std::int32_t.
  const Bytes largest = JxlBits().Put(0, 1).Put(3, 2).Put((1u << 30) - 1, 30).Put(7, 3).Codestream();
  // Ratio 2 is 12:10 and rounds down: 8 * 12 / 10 gives 9. In a jxlp box a 4-byte index precedes
  // the codestream. The 30 bits of `sides` need 4 bytes after the 2-byte signature, so a first
  // jxlp with 4 bytes of it holds only part of the size header, and the answer is nothing although
  // the next box has the rest.
  ExpectSizes({
      // Small, 8 by 8: the bits 1, 00000, 100 from the lowest up.
      {"8 by 8, by hand", ImageFormat::JpegXl, Bytes("\xFF\x0A\x41\x00", 4), Text(8, 8)},
      {"small", ImageFormat::JpegXl, small, Text(64, 32)},
      {"each side stated", ImageFormat::JpegXl, sides, Text(5000, 257)},
      {"16:9", ImageFormat::JpegXl, wide, Text(1920, 1080)},
      {"12:10 of 7 lines", ImageFormat::JpegXl, JxlBits().Put(1, 1).Put(0, 5).Put(2, 3).Codestream(), Text(9, 8)},
      {"2:1 of the most lines", ImageFormat::JpegXl, largest, Text(1u << 31, 1u << 30)},
      {"in jxlc", ImageFormat::JpegXl, JxlContainer(Box("jxll", "\x05") + Box("jxlc", sides + "data")),
       Text(5000, 257)},
      {"in the first jxlp", ImageFormat::JpegXl,
       JxlContainer(Box("Exif", "exif") + Box("jxlp", Big(0, 4) + wide) + Box("jxlp", Big(0x80000001, 4) + "rest")),
       Text(1920, 1080)},
      {"cut short", ImageFormat::JpegXl, sides.substr(0, sides.size() - 1), "nothing"},
      {"a jxlp too short for the size header", ImageFormat::JpegXl,
       JxlContainer(Box("jxlp", Big(0, 4) + sides.substr(0, 4)) + Box("jxlp", Big(1, 4) + sides.substr(4))),
       "nothing"},
      {"a container without codestream", ImageFormat::JpegXl, JxlContainer(Box("Exif", "exif")), "nothing"},
      {"a codestream without signature", ImageFormat::JpegXl, JxlContainer(Box("jxlc", sides.substr(2))),
       "nothing"},
  });
}

// Headers that lie, contradict themselves or end early give nothing.
TEST(PictureSize_ReadPictureSize, GivesNothingForHeadersThatCannotBeRead) {
  const std::vector<TiffEntry> sides = {{256, kShort, 1, 640}, {257, kShort, 1, 480}};
  // Several cuts fall on an exact byte. PNG's height ends at byte 24 (8 + 4 + 4 + 4 + 4), so 23
  // leaves it one short. A bitmap cut to 29 bytes still has both sides, which end at 26, yet must
  // give nothing. The GIF descriptor keeps 8 of its 10 bytes and so half the height. TIFF entries
  // take 12 bytes, so 2 + 24 leaves two of the three stated. In HEIF, byte 24 begins the size of
  // meta, and 4 is less than its 8-byte header.
  ExpectSizes({
      {"PNG, no IHDR first", ImageFormat::Png, Png(640, 480, "gAMA"), "nothing"},
      {"PNG, IHDR of 12 bytes", ImageFormat::Png, Png(640, 480, "IHDR", 12), "nothing"},
      {"PNG, width 0", ImageFormat::Png, Png(0, 480), "nothing"},
      {"PNG, height 2^31", ImageFormat::Png, Png(640, 0x80000000u), "nothing"},
      {"PNG, cut in IHDR", ImageFormat::Png, Png(640, 480).substr(0, 23), "nothing"},
      {"no PNG", ImageFormat::Png, BmpInfo(640, 480), "nothing"},
      {"bitmap, header of 20 bytes", ImageFormat::Bmp, BmpInfo(640, 480, 20), "nothing"},
      {"bitmap, negative width", ImageFormat::Bmp, BmpInfo(-640, 480), "nothing"},
      {"bitmap, height 0", ImageFormat::Bmp, BmpInfo(640, 0), "nothing"},
      {"bitmap, core, width 0", ImageFormat::Bmp, BmpCore(0, 480), "nothing"},
      {"bitmap, info header cut short", ImageFormat::Bmp, BmpInfo(640, 480).substr(0, 29), "nothing"},
      {"GIF, the trailer before any image", ImageFormat::Gif, GifScreen(640, 480) + ";", "nothing"},
      {"GIF, a stray byte before the image", ImageFormat::Gif,
       Gif(640, 480, {0, 0, 640, 480}, Bytes(1, '\0')), "nothing"},
      {"GIF, an image of width 0", ImageFormat::Gif, Gif(640, 480, {0, 0, 0, 480}), "nothing"},
      {"GIF, cut in an extension", ImageFormat::Gif, GifScreen(640, 480) + GifExtension(0xFE, {200}).substr(0, 50),
       "nothing"},
      {"GIF, cut in the descriptor", ImageFormat::Gif, Gif(640, 480, {0, 0, 640, 480}).substr(0, 13 + 12 + 8),
       "nothing"},
      {"WebP, no key frame", ImageFormat::WebP, WebP("VP8 ", Vp8(640, 480, 0x11)), "nothing"},
      {"WebP, no start code", ImageFormat::WebP, WebP("VP8 ", Vp8(640, 480).replace(3, 1, "\x9C")), "nothing"},
      {"WebP, lossy of width 0", ImageFormat::WebP, WebP("VP8 ", Vp8(0xC000, 480)), "nothing"},
      {"WebP, lossy chunk too small", ImageFormat::WebP, WebP("VP8 ", Vp8(640, 480), 9), "nothing"},
      {"WebP, lossless signature", ImageFormat::WebP, WebP("VP8L", Vp8l(640, 480, 0, 0x2E)), "nothing"},
      {"WebP, lossless version 1", ImageFormat::WebP, WebP("VP8L", Vp8l(640, 480, 1)), "nothing"},
      {"WebP, extended chunk too small", ImageFormat::WebP, WebP("VP8X", Vp8x(640, 480), 9), "nothing"},
      {"WebP, another chunk first", ImageFormat::WebP, WebP("ALPH", Vp8x(640, 480)), "nothing"},
      {"TIFF, directory past the end", ImageFormat::Tiff, Tiff(true, sides, 4000), "nothing"},
      {"TIFF, directory offset at the top", ImageFormat::Tiff, Tiff(false, sides, 0xFFFFFFFF), "nothing"},
      {"TIFF, more entries stated than there are", ImageFormat::Tiff,
       Bytes("II*\0\x08\0\0\0", 8) + TiffDirectory(true, sides, 3).substr(0, 2 + 24), "nothing"},
      {"TIFF, width as RATIONAL", ImageFormat::Tiff, Tiff(true, {{256, 5, 1, 8}, {257, kShort, 1, 480}}), "nothing"},
      {"TIFF, width of two values", ImageFormat::Tiff, Tiff(true, {{256, kShort, 2, 640}, {257, kShort, 1, 480}}),
       "nothing"},
      {"TIFF, width as LONG8 outside BigTIFF", ImageFormat::Tiff,
       Tiff(true, {{256, kLong8, 1, 640}, {257, kShort, 1, 480}}), "nothing"},
      {"TIFF, no height", ImageFormat::Tiff, Tiff(true, {{256, kShort, 1, 640}}), "nothing"},
      {"TIFF, height 0", ImageFormat::Tiff, Tiff(true, {{256, kShort, 1, 640}, {257, kLong, 1, 0}}), "nothing"},
      {"TIFF, version 41", ImageFormat::Tiff, Bytes("II)\0", 4) + Tiff(true, sides).substr(4), "nothing"},
      {"BigTIFF, offsets of 4 bytes", ImageFormat::Tiff, BigTiff(true, sides).replace(4, 1, "\x04"), "nothing"},
      {"BigTIFF, width past 32 bits", ImageFormat::Tiff,
       BigTiff(true, {{256, kLong8, 1, 0x100000000}, {257, kShort, 1, 480}}), "nothing"},
      {"BigTIFF, cut in the header", ImageFormat::Tiff, BigTiff(true, sides).substr(0, 12), "nothing"},
      {"JPEG XR, version 2", ImageFormat::JpegXr,
       JpegXr({{0xBC80, kShort, 1, 640}, {0xBC81, kShort, 1, 480}}).replace(3, 1, "\x02"), "nothing"},
      {"HEIF, box larger than its meta", ImageFormat::Heic,
       Heif(1, Ispe(7, 9), Ipma({{1, {1}}})).replace(24 + 12 + 33 + 14, 4, Big(0x1000, 4)), "nothing"},
      {"HEIF, box smaller than its header", ImageFormat::Heic,
       Heif(1, Ispe(7, 9), Ipma({{1, {1}}})).replace(24, 4, Big(4, 4)), "nothing"},
      {"HEIF, associations cut short", ImageFormat::Heic,
       Heif(1, Ispe(7, 9), FullBox("ipma", 0, 0, Big(1, 4) + Big(1, 2) + "\x03\x81")), "nothing"},
      {"HEIF, no meta", ImageFormat::Heic, Box("ftyp", "heic" + Bytes(4, '\0')) + Box("mdat", "data"), "nothing"},
      {"JPEG, a scan before any frame", ImageFormat::Jpeg,
       Bytes("\xFF\xD8", 2) + JpegSegment(0xDA, "scan") + Jpeg(0xC0, 640, 480).substr(2), "nothing"},
      {"JPEG, the end before any frame", ImageFormat::Jpeg, Bytes("\xFF\xD8\xFF\xD9", 4), "nothing"},
      {"JPEG, segment length 1", ImageFormat::Jpeg, Bytes("\xFF\xD8\xFF\xE0\0\x01", 6) + Jpeg(0xC0, 640, 480),
       "nothing"},
      {"JPEG, frame header too short", ImageFormat::Jpeg,
       Bytes("\xFF\xD8", 2) + JpegSegment(0xC0, "\x08" + Big(480, 2)) + Bytes(20, '\0'), "nothing"},
      {"JPEG, no marker after a segment", ImageFormat::Jpeg,
       Bytes("\xFF\xD8", 2) + JpegSegment(0xE0, "x") + "junk" + Jpeg(0xC0, 640, 480).substr(2), "nothing"},
  });
}

// However large a count or size a header states, what is read stays small.
TEST(PictureSize_ReadPictureSize, ReadsLittleWhateverTheHeaderStates) {
  const std::vector<TiffEntry> filler(300, TiffEntry{254, kLong, 1, 0});
  Bytes endlessGif = GifScreen(640, 480);
  for (int i = 0; i < 3000; ++i) endlessGif += GifExtension(0xFE, {255, 255});
  Bytes manyJpegSegments("\xFF\xD8", 2);
  for (int i = 0; i < 3000; ++i) manyJpegSegments += JpegSegment(0xE2, "icc");
  Bytes manyBoxes = Box("ftyp", "heic" + Bytes(4, '\0') + "mif1");
  // An empty box is a bare 8-byte header, so walking all 3000 would take 24000 bytes, more than
  // the limit below allows.
  for (int i = 0; i < 3000; ++i) manyBoxes += Box("free", "");
  Bytes manyProperties;
  // The extents end up at place 2001, while the item names place 0x7F = 127, one of the empty
  // boxes. The answer is nothing in any case; what counts is how little is read to reach it.
  for (int i = 0; i < 2000; ++i) manyProperties += Box("free", "");
  // 2^62 entries of 20 bytes make 5 * 2^64 bytes, which wraps to 0 in 64 bits and would slip
  // through a bounds check on the product. In the file of 2^32 - 1 associations, the 20000 bytes
  // of 0x01 read as 5000 entries of 4 bytes, each for item 0x0101 = 257, so the primary item 1
  // does not turn up.
  const struct {
    const char* what;
    ImageFormat format;
    Bytes file;
  } cases[] = {
      // The sizes come after more entries than are looked at.
      {"TIFF, a long directory", ImageFormat::Tiff, Tiff(true, filler)},
      {"TIFF, 65535 entries stated", ImageFormat::Tiff,
       Bytes("II*\0\x08\0\0\0", 8) + TiffDirectory(true, {}, 0xFFFF) + Bytes(100, '\0')},
      {"BigTIFF, 2^62 entries stated", ImageFormat::Tiff, BigTiff(true, filler, std::uint64_t{1} << 62)},
      {"GIF, endless comments", ImageFormat::Gif, endlessGif + GifDescriptor({0, 0, 640, 480})},
      {"JPEG, endless segments", ImageFormat::Jpeg, manyJpegSegments + Jpeg(0xC0, 640, 480).substr(2)},
      {"HEIF, endless boxes before meta", ImageFormat::Heic,
       manyBoxes + Heif(1, Ispe(7, 9), Ipma({{1, {1}}})).substr(24)},
      // Boxes that run to the end of the file, which could be of any size.
      {"HEIF, 2^32-1 associations to the end of the file", ImageFormat::Heic,
       Box("ftyp", "heic" + Bytes(4, '\0')) + Big(0, 4) + "meta" + Bytes(4, '\0') +
           FullBox("pitm", 0, 0, Big(1, 2)) + Big(0, 4) + "iprp" + Box("ipco", Ispe(7, 9)) + Big(0, 4) + "ipma" +
           Bytes(4, '\0') + Big(0xFFFFFFFF, 4) + Bytes(20000, '\x01')},
      {"HEIF, a property far down the list", ImageFormat::Heic,
       Heif(1, manyProperties + Ispe(7, 9), Ipma({{1, {0x7F}}}))},
  };
  for (const auto& c : cases) {
    MemoryBytes bytes(c.file);
    EXPECT_EQ(Text(ReadPictureSize(c.format, bytes)), "nothing") << c.what;
    // A single large read sized by a header field fails here even if the file is too short to
    // deliver it.
    EXPECT_LE(bytes.Requested(), 20000u) << c.what;
    EXPECT_LE(bytes.Reads(), 10000) << c.what;
  }
}

// 64 MiB at 4 bytes a pixel is 16777216 pixels, exactly 4096 * 4096. The large sides catch
// products taken in 32 bits: 0x10000 * 0x10000 and 0x80000000 * 2 are both 2^32, which would wrap
// to 0 and seem to fit, and 0xFFFFFFFF squared would wrap to 1.
TEST(PictureSize_FitsPreviewBudget, AllowsUpTo64MiBAtFourBytesAPixel) {
  const struct {
    PictureSize size;
    bool fits;
  } cases[] = {
      {{4096, 4096}, true},          {{4096, 4097}, false},     {{1, 16777216}, true},
      {{16777216, 1}, true},         {{16777217, 1}, false},    {{3840, 2160}, true},
      {{7680, 4320}, false},         {{16000, 16000}, false},   {{0xFFFFFFFF, 0xFFFFFFFF}, false},
      {{0x10000, 0x10000}, false},   {{0x80000000u, 2}, false}, {{1, 1}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(FitsPreviewBudget(c.size), c.fits) << Text(c.size);
}

}  // namespace
