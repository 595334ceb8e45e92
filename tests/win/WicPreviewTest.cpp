// Previews of JPEG and PNG files decoded by the system's imaging component, read back pixel by pixel.
#include "picture/WicPreview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "classlib/Exceptions.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

constexpr int kWidth = 123;
constexpr int kHeight = 91;

using wintest::Fixture;

TEST(WicPreview_LoadWicPreview, StretchesEachQuadrantOfJpegAndPngPictures) {
  const struct {
    const char* file;
    int tolerance;  // JPEG is lossy; PNG is exact away from the quadrant borders
  } cases[] = {{"quadrants.jpg", 24}, {"quadrants.png", 0}, {"quadrants-palette.png", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const BitmapHandle picture = LoadWicPreview(Fixture(c.file), kWidth, kHeight);
    ASSERT_TRUE(picture);
    wintest::ExpectQuadrantsPreview(picture.get(), c.tolerance);
  }
}

TEST(WicPreview_LoadWicPreview, GivesNothingForWhatItCannotDecodeAndRaisesForAMissingFile) {
  testsupport::TempFolder folder;
  const std::string text = folder.Path() + "note.jpg";
  testsupport::WriteFileBytes(text, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
  EXPECT_FALSE(LoadWicPreview(text, kWidth, kHeight));
  // A JPEG cut off after its first bytes.
  std::vector<std::uint8_t> cut = testsupport::ReadFileBytes(Fixture("quadrants.jpg")).value();
  cut.resize(20);
  testsupport::WriteFileBytes(folder.Path() + "cut.jpg", cut);
  EXPECT_FALSE(LoadWicPreview(folder.Path() + "cut.jpg", kWidth, kHeight));
  EXPECT_FALSE(LoadWicPreview(Fixture("quadrants.png"), 0, kHeight));
  EXPECT_THROW(LoadWicPreview(folder.Path() + "missing.png", kWidth, kHeight), EFOpenError);
}

}  // namespace
