#include "app/RecentCaption.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

TEST(RecentCaption_RecentCaption, TheNameATabAndTheTimeWithEveryAmpersandOfTheNameDoubled) {
  const std::string time = "2026/12/18 10:15:02";
  struct Case {
    std::string archive;
    std::string caption;
  } cases[] = {
      {"C:\\Wall\\26121803.jpg", "26121803.jpg\t" + time},
      {"26121803.bmp", "26121803.bmp\t" + time},
      {"C:\\R&D\\a&b.png", "a&&b.png\t" + time},  // the folder's "&" is not shown
      {"C:\\Wall\\&&&", "&&&&&&\t" + time},
      {"\\\\server\\share\\x&.jpg", "x&&.jpg\t" + time},
      // A double-byte character whose second byte is "\" stays whole and is no
      // delimiter; an "&" after it is still doubled.
      {"D:\\\x95\x5C\\\x95\x5C&.jpg", "\x95\x5C&&.jpg\t" + time},
      // A lead byte cut off at the end of the name stays as it is.
      {"C:\\Wall\\a&\x95", "a&&\x95\t" + time},
      {"", "\t" + time},
  };
  for (const Case& c : cases) EXPECT_EQ(RecentCaption(c.archive, time, &IsCp932LeadByte), c.caption) << c.archive;
}

TEST(RecentCaption_RecentCaption, TheSecondByteOfADoubleByteCharacterIsNeverDoubled) {
  // A code page whose second bytes may have the code of "&".
  const LeadBytePredicate leadIs81 = [](unsigned char byte) { return byte == 0x81; };
  EXPECT_EQ(RecentCaption("C:\\\x81&&.jpg", "t", leadIs81), "\x81&&&.jpg\tt");
}

}  // namespace
