#include "capture/ArchiveName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(ArchiveName_FormatArchiveDate, IsTwoDigitYearMonthDay) {
  struct Case {
    int year, month, day;
    const char* expected;
  };
  const Case cases[] = {
      {2002, 4, 16, "020416"}, {2000, 1, 1, "000101"},   {2010, 12, 31, "101231"},
      {1999, 9, 9, "990909"},  {2100, 10, 5, "001005"},  {1601, 1, 1, "010101"},
      {30827, 12, 31, "271231"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatArchiveDate(c.year, c.month, c.day), c.expected);
  }
}

TEST(ArchiveName_FormatArchiveCounter, HasAtLeastTwoDigits) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "00"},      {1, "01"},         {9, "09"},          {10, "10"},
      {99, "99"},     {100, "100"},      {999, "999"},       {1000, "1000"},
      {4294967295u, "4294967295"},
  };
  for (const auto& [counter, expected] : cases) {
    EXPECT_EQ(FormatArchiveCounter(counter), expected) << counter;
  }
}

TEST(ArchiveName_ArchiveFileName, JoinsFolderDateCounterAndExtension) {
  EXPECT_EQ(ArchiveFileName("C:\\Wall\\", "020416", 1), "C:\\Wall\\02041601.bmp");
  EXPECT_EQ(ArchiveFileName("C:\\Wall\\", "991231", 100), "C:\\Wall\\991231100.bmp");
  // The folder is used exactly as given: without a backslash the name runs on.
  EXPECT_EQ(ArchiveFileName("C:\\Wall", "020416", 2), "C:\\Wall02041602.bmp");
  EXPECT_EQ(ArchiveFileName("", "000101", 1), "00010101.bmp");
  EXPECT_EQ(ArchiveFileName("D:\\\x95\x5C\\", "100101", 12), "D:\\\x95\x5C\\10010112.bmp");
}

}  // namespace
