/*
 * Checks how a bitmap is thinned to a preview: which row offsets and columns are picked, how their
 * pixels are copied, and how SampledRows gathers the picked rows while a file streams past.
 * MakePicture supplies the dimensions, and RowsFromTop turns file offsets back into rows counted
 * from the top, so that bottom-up and top-down pictures share their expected values. The
 * SampledRows tests build on PreviewRowOffsets, PreviewColumns and CopyColumns, which have tests
 * of their own before them.
 */
#include "picture/PreviewRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A negative height stands for rows stored from the top down, a positive one for rows stored from
// the bottom up.
bmp::Picture MakePicture(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel) {
  bmp::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = bitsPerPixel;
  return picture;
}

// The bits of a row are rounded up to a multiple of 32. 61 pixels at 24 bits are 183 bytes, padded
// to 184; 33 pixels at 1 bit spill into a second word; 7 pixels at 32 bits fill 28 bytes without
// padding.
TEST(BitmapCodec_RowBytes, PadsEveryRowToWholeWords) {
  struct Case {
    std::int32_t width;
    std::uint16_t bitsPerPixel;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {1, 1, 4},   {32, 1, 4},   {33, 1, 8},    {9, 4, 8},      {5, 8, 8},
      {3, 16, 8},  {61, 24, 184}, {7, 32, 28},  {8192, 32, 32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bmp::RowBytes(MakePicture(c.width, 10, c.bitsPerPixel)), c.expected)
        << c.width << " pixels at " << c.bitsPerPixel << " bits";
  }
}

// The row of the picture, counted from the top, that each offset points at.
std::vector<std::int64_t> RowsFromTop(const bmp::Picture& picture, std::uint64_t start,
                                      const std::vector<std::uint64_t>& offsets) {
  const std::uint64_t rowBytes = bmp::RowBytes(picture);
  // Widened before the sign is turned, because the magnitude of INT32_MIN does not fit
  // std::int32_t.
  const std::int64_t rows = picture.height < 0 ? -static_cast<std::int64_t>(picture.height) : picture.height;
  std::vector<std::int64_t> fromTop;
  for (std::uint64_t offset : offsets) {
    // An offset before `start` wraps to a huge unsigned value, which the check against the row
    // count below then catches.
    EXPECT_EQ((offset - start) % rowBytes, 0u) << "offset " << offset << " is not at the start of a row";
    const auto inFile = static_cast<std::int64_t>((offset - start) / rowBytes);
    EXPECT_LT(inFile, rows) << "offset " << offset << " lies past the pixel data";
    // A bottom-up file begins with the lowest row: of 5 rows, row 1 in the file is row 5 - 1 - 1 =
    // 3 from the top.
    fromTop.push_back(picture.TopDown() ? inFile : rows - 1 - inFile);
  }
  return fromTop;
}

std::vector<std::int64_t> Sequence(std::int64_t count, std::int64_t first, std::int64_t step) {
  std::vector<std::int64_t> rows;
  for (std::int64_t i = 0; i < count; ++i) rows.push_back(first + i * step);
  return rows;
}

TEST(PreviewRows_PreviewRowOffsets, TakesEveryRowOfAPictureNoTallerThanThePreview) {
  for (std::int32_t height : {1, 37, 91, -1, -37, -91}) {
    const bmp::Picture picture = MakePicture(61, height, 24);
    const auto offsets = bmp::PreviewRowOffsets(picture, 54, 91);
    const std::int64_t rows = height < 0 ? -height : height;
    EXPECT_EQ(RowsFromTop(picture, 54, offsets), Sequence(rows, 0, 1)) << "height " << height;
  }
}

TEST(PreviewRows_PreviewRowOffsets, TakesTheMiddleRowOfEachBandOfATallPicture) {
  struct Case {
    std::int32_t height;
    std::int32_t previewRows;
    std::vector<std::int64_t> expected;
  };
  // The expected rows agree with (2 * i + 1) * height / (2 * previewRows), rounded down. For 100
  // rows into 3 that is 100 / 6 = 16, 300 / 6 = 50 and 500 / 6 = 83.
  const Case cases[] = {
      // Ten rows for each preview row: the sixth of each ten.
      {910, 91, Sequence(91, 5, 10)},
      {-910, 91, Sequence(91, 5, 10)},
      // Two rows for each: the second of each pair.
      {182, 91, Sequence(91, 1, 2)},
      {5, 2, {1, 3}},
      {-5, 2, {1, 3}},
      {100, 3, {16, 50, 83}},
      {7, 1, {3}},
  };
  for (const Case& c : cases) {
    const bmp::Picture picture = MakePicture(3, c.height, 8);
    EXPECT_EQ(RowsFromTop(picture, 1078, bmp::PreviewRowOffsets(picture, 1078, c.previewRows)), c.expected)
        << "height " << c.height << " into " << c.previewRows << " rows";
  }
}

TEST(PreviewRows_PreviewRowOffsets, ReadsAFixedNumberOfRowsWhateverThePicturesHeight) {
  // 92 is the lowest height at which a row is left out. With 1 << 20 rows of 12000 bytes the
  // offsets pass 12 * 10^9, so they need more than 32 bits.
  for (std::int32_t height : {92, 1000, 12345, 1 << 20, -(1 << 20)}) {
    const bmp::Picture picture = MakePicture(4000, height, 24);
    const auto offsets = bmp::PreviewRowOffsets(picture, 54, 91);
    ASSERT_EQ(offsets.size(), 91u) << "height " << height;
    const auto rows = RowsFromTop(picture, 54, offsets);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_LT(rows[i - 1], rows[i]) << "height " << height << ": the rows run from the top down, each once";
    }
  }
}

TEST(PreviewRows_PreviewRowOffsets, IsEmptyForAPreviewWithoutRows) {
  const bmp::Picture picture = MakePicture(10, 10, 24);
  EXPECT_TRUE(bmp::PreviewRowOffsets(picture, 54, 0).empty());
  EXPECT_TRUE(bmp::PreviewRowOffsets(picture, 54, -91).empty());
}

TEST(PreviewRows_PreviewColumns, TakesTheMiddleColumnOfEachBandOrEveryColumn) {
  struct Case {
    std::int32_t width;
    std::uint16_t bitsPerPixel;
    std::int32_t previewColumns;
    std::vector<std::int64_t> expected;
  };
  // An empty result has two causes here: a preview without columns, and pixels smaller than a
  // byte, which cannot be picked out by copying bytes. The middle column is found as the middle
  // row is: 100 into 3 gives 16, 50 and 83.
  const Case cases[] = {
      {1230, 24, 123, Sequence(123, 5, 10)},
      {1230, 32, 123, Sequence(123, 5, 10)},
      {246, 16, 123, Sequence(123, 1, 2)},
      {100, 8, 3, {16, 50, 83}},
      {61, 24, 123, Sequence(61, 0, 1)},
      {123, 32, 123, Sequence(123, 0, 1)},
      // Rows of fewer than 8 bits a pixel are handed over whole.
      {7680, 4, 123, {}},
      {7680, 1, 123, {}},
      {1230, 24, 0, {}},
      {1230, 24, -123, {}},
  };
  for (const Case& c : cases) {
    const auto columns = bmp::PreviewColumns(MakePicture(c.width, 10, c.bitsPerPixel), c.previewColumns);
    EXPECT_EQ(std::vector<std::int64_t>(columns.begin(), columns.end()), c.expected)
        << c.width << " pixels at " << c.bitsPerPixel << " bits into " << c.previewColumns << " columns";
  }
}

TEST(PreviewRows_CopyColumns, CopiesWholePixelsOfTheGivenColumnsInOrder) {
  for (std::uint16_t bitsPerPixel : {8, 16, 24, 32}) {
    const bmp::Picture picture = MakePicture(6, 1, bitsPerPixel);
    const std::size_t pixelBytes = bitsPerPixel / 8u;
    // Each byte tells its column and its place in the pixel.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bmp::RowBytes(picture)), 0xEE);
    for (std::size_t column = 0; column < 6; ++column) {
      for (std::size_t b = 0; b < pixelBytes; ++b) row[column * pixelBytes + b] = static_cast<std::uint8_t>(16 * column + b);
    }
    // Out of order and with a repeat, so the copy has to follow the list as it stands, without
    // sorting it or dropping duplicates.
    const std::vector<std::int32_t> columns = {5, 0, 2, 2};
    std::vector<std::uint8_t> out(columns.size() * pixelBytes + 1, 0xAA);
    bmp::CopyColumns(picture, row.data(), columns, out.data());
    std::vector<std::uint8_t> expected;
    for (std::int32_t column : columns) {
      for (std::size_t b = 0; b < pixelBytes; ++b) expected.push_back(static_cast<std::uint8_t>(16 * column + b));
    }
    expected.push_back(0xAA);  // nothing written past the last pixel
    EXPECT_EQ(out, expected) << bitsPerPixel << " bits";
  }
}

}  // namespace

namespace {

// A picture's file from `start` on: every byte tells its offset apart.
std::vector<std::uint8_t> PixelData(const bmp::Picture& picture, std::uint64_t start) {
  const std::int64_t rows = picture.height < 0 ? -static_cast<std::int64_t>(picture.height) : picture.height;
  std::vector<std::uint8_t> file(static_cast<std::size_t>(start + bmp::RowBytes(picture) * rows));
  // i * 7 alone repeats every 256 bytes, so i / 251 shifts the pattern: offset 0 gives 0, while
  // offset 256 gives 1792 + 1, which is 1 in a byte.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return file;
}

// The rows gathered when each row is handed over on its own, as a file is read.
std::vector<std::uint8_t> RowByRow(const bmp::Picture& picture, std::uint64_t start,
                                   const std::vector<std::uint8_t>& file) {
  bmp::SampledRows rows(picture, start, 123, 91);
  // Each call hands over exactly one picked row at its own file offset, so no row has to be joined
  // from pieces. This makes the reference for the streamed runs.
  for (std::uint64_t offset : rows.Offsets()) rows.Take(offset, file.data() + offset, rows.RowBytes());
  rows.Finish();
  return rows.Pixels();
}

TEST(PreviewRows_SampledRows, GathersTheSameRowsFromPiecesOfAnySize) {
  const std::uint64_t start = 54;
  // Between them these cover rows and columns both thinned, bottom-up and top-down, a picture
  // smaller than the preview and so kept entire, and 1-bit rows that are fewer but keep their full
  // width.
  for (const bmp::Picture& picture :
       {MakePicture(1230, 910, 24), MakePicture(1230, -910, 32), MakePicture(50, 40, 8), MakePicture(700, 300, 1)}) {
    SCOPED_TRACE(std::to_string(picture.width) + " x " + std::to_string(picture.height) + " at " +
                 std::to_string(picture.bitsPerPixel) + " bits");
    const std::vector<std::uint8_t> file = PixelData(picture, start);
    const std::vector<std::uint8_t> expected = RowByRow(picture, start, file);
    // Each gathered row is the row at its offset, cut to the preview's columns.
    const std::vector<std::uint64_t> fromTop = bmp::PreviewRowOffsets(picture, start, 91);
    const std::vector<std::int32_t> columns = bmp::PreviewColumns(picture, 123);
    bmp::SampledRows probe(picture, start, 123, 91);
    const std::uint64_t shownRowBytes = bmp::RowBytes(probe.Shown());
    ASSERT_EQ(expected.size(), fromTop.size() * shownRowBytes);
    // The zeros stay where CopyColumns writes nothing. At 24 bits, 123 columns fill 369 bytes of a
    // 372-byte row, so the comparison also demands that the gathered padding is 0.
    std::vector<std::uint8_t> cut(static_cast<std::size_t>(shownRowBytes));
    for (std::size_t i = 0; i < fromTop.size(); ++i) {
      if (columns.empty()) {
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(fromTop[i]), cut.size(), cut.begin());
      } else {
        bmp::CopyColumns(picture, file.data() + fromTop[i], columns, cut.data());
      }
      ASSERT_TRUE(std::equal(cut.begin(), cut.end(), expected.begin() + static_cast<std::ptrdiff_t>(i * cut.size())))
          << "row " << i;
    }
    // The whole file streamed past in pieces, the head first.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{13}, std::size_t{4096}, file.size()}) {
      bmp::SampledRows rows(picture, start, 123, 91);
      // Streaming starts at offset 0, so Take has to pass over the 54 bytes before the pixel data.
      // It also has to join rows split between calls, and to find every picked row in one call
      // when the whole file comes at once.
      for (std::size_t at = 0; at < file.size(); at += piece) {
        rows.Take(at, file.data() + at, std::min(piece, file.size() - at));
      }
      rows.Finish();
      EXPECT_EQ(rows.Pixels(), expected) << "pieces of " << piece;
    }
  }
}

TEST(PreviewRows_SampledRows, RowsThatNeverCameAreBlackAndACutRowEndsInBlack) {
  // Top-down, so the file holds the top row first; rows without padding.
  const bmp::Picture picture = MakePicture(8, -4, 32);
  const std::uint64_t start = 54;
  const std::vector<std::uint8_t> file = PixelData(picture, start);
  const std::uint64_t rowBytes = bmp::RowBytes(picture);
  bmp::SampledRows rows(picture, start, 123, 91);
  // The file ends 5 bytes into its third row.
  const std::size_t length = static_cast<std::size_t>(start + 2 * rowBytes + 5);
  // Rows are 32 bytes, so 54 + 64 + 5 = 123 bytes arrive: two whole rows, then one pixel of the
  // third row and one byte of its next pixel.
  rows.Take(0, file.data(), length);
  rows.Finish();
  const std::vector<std::uint8_t>& pixels = rows.Pixels();
  const std::size_t shown = static_cast<std::size_t>(bmp::RowBytes(rows.Shown()));
  ASSERT_EQ(pixels.size(), 4 * shown);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(2 * shown),
                         file.begin() + static_cast<std::ptrdiff_t>(start)));
  EXPECT_TRUE(std::equal(pixels.begin() + static_cast<std::ptrdiff_t>(2 * shown),
                         pixels.begin() + static_cast<std::ptrdiff_t>(2 * shown + 5),
                         file.begin() + static_cast<std::ptrdiff_t>(start + 2 * rowBytes)));
  // This covers the other 27 bytes of the third row and the 32 of the fourth. The pixel that was
  // cut keeps the one byte that came.
  EXPECT_TRUE(std::all_of(pixels.begin() + static_cast<std::ptrdiff_t>(2 * shown + 5), pixels.end(),
                          [](std::uint8_t byte) { return byte == 0; }));
}

}  // namespace
