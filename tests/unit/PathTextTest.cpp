#include "classlib/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lead bytes of code page 932 (Shift-JIS).
bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// "表" in code page 932: its second byte has the code of "\".
const std::string kHyou = "\x95\x5C";
// "ソ" in code page 932, the same trap.
const std::string kSo = "\x83\x5C";
// "ア" in code page 932: a second byte that is itself a lead byte.
const std::string kA = "\x83\x41";
// "ヵ" in code page 932: its second byte, 0x95, is also a lead byte.
const std::string kTrailIsLead = "\x83\x95";

TEST(PathText_EndsWithBackslash, LooksAtTheLastWholeCharacter) {
  struct Case {
    std::string path;
    bool expected;
  };
  const Case cases[] = {
      {"", false},
      {"\\", true},
      {"C:\\a\\", true},
      {"C:\\a", false},
      {"C:", false},
      {"C:\\" + kHyou, false},
      {"C:\\" + kHyou + "\\", true},
      {kSo, false},
      {"C:\\" + kHyou + kSo, false},
      {kTrailIsLead + "\\", true},
      {kA + "\\", true},
      {"C:\\\x95", false},  // a lead byte cut off at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(EndsWithBackslash(c.path, IsCp932LeadByte), c.expected);
  }
}

TEST(PathText_AppendTrailingBackslash, AppendsOnlyWhenTheLastCharacterIsNone) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {"", "\\"},
      {"\\", "\\"},
      {"C:\\a\\", "C:\\a\\"},
      {"C:\\a", "C:\\a\\"},
      {"C:", "C:\\"},
      {"C:\\" + kHyou, "C:\\" + kHyou + "\\"},
      {"D:\\" + kSo, "D:\\" + kSo + "\\"},
      {"C:\\" + kHyou + "\\", "C:\\" + kHyou + "\\"},
      {"C:\\a\\\\", "C:\\a\\\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    std::string path = c.path;
    AppendTrailingBackslash(path, IsCp932LeadByte);
    EXPECT_EQ(path, c.expected);
  }
}

TEST(PathText_LastDelimiter, FindsOnlyWholeSingleByteCharacters) {
  struct Case {
    std::string text;
    const char* delimiters;
    std::string::size_type expected;
  };
  const auto npos = std::string::npos;
  const Case cases[] = {
      {"", "\\:", npos},
      {"abc", "\\:", npos},
      {"C:\\dir\\file", "\\:", 6},
      {"C:file", "\\:", 1},
      {"C:file", "\\", npos},
      {"a\\b:c", "\\", 1},
      {"a\\b:c", ":", 3},
      {kHyou, "\\", npos},
      {"a\\" + kHyou, "\\", 1},
      {"a\\" + kHyou + "b", "\\:", 1},
      // Only a scan from the start knows that 0x95 here ends "ヵ" and that the
      // 0x5C after it is a backslash of its own.
      {"x\\" + kTrailIsLead + "\\", "\\", 4},
      {"x\\" + kTrailIsLead + kHyou, "\\", 1},
      {kA + "\\", "\\", 2},
      {"a\\\x95", "\\", 1},
      {std::string("a\0b", 3), "\\:", npos},  // the terminator of the set is no delimiter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\" delimiters \"" + c.delimiters + "\"");
    EXPECT_EQ(LastDelimiter(c.text, c.delimiters, IsCp932LeadByte), c.expected);
  }
}

TEST(PathText_Extract, SplitsAtTheLastBackslashOrColon) {
  struct Case {
    std::string path;
    std::string folder;
    std::string name;
  };
  const Case cases[] = {
      {"C:\\dir\\02041601.bmp", "C:\\dir\\", "02041601.bmp"},
      {"C:\\Program Files\\Tapestra\\Tapestra.exe", "C:\\Program Files\\Tapestra\\", "Tapestra.exe"},
      {"C:Tapestra.exe", "C:", "Tapestra.exe"},
      {"Tapestra.exe", "", "Tapestra.exe"},
      {"", "", ""},
      {"C:\\dir\\", "C:\\dir\\", ""},
      {"C:\\" + kHyou + "\\a.bmp", "C:\\" + kHyou + "\\", "a.bmp"},
      {"C:\\" + kHyou + "a.bmp", "C:\\", kHyou + "a.bmp"},
      {"\\\\server\\share\\" + kSo + ".bmp", "\\\\server\\share\\", kSo + ".bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(ExtractFilePath(c.path, IsCp932LeadByte), c.folder);
    EXPECT_EQ(ExtractFileName(c.path, IsCp932LeadByte), c.name);
  }
}

TEST(PathText_LeadBytePredicate, DecidesWhatCounts) {
  // With no double-byte characters at all, the second byte of "表" is a backslash.
  const auto noLeadBytes = [](unsigned char) { return false; };
  EXPECT_TRUE(EndsWithBackslash("C:\\" + kHyou, noLeadBytes));
  EXPECT_EQ(ExtractFileName("C:\\" + kHyou + "a.bmp", noLeadBytes), "a.bmp");
}

TEST(PathText_IsFullPath, NeedsADriveAndItsRootOrAServerAndAShare) {
  struct Case {
    std::string path;
    bool expected;
  };
  const Case cases[] = {
      {"C:\\", true},
      {"C:\\My Pictures\\", true},
      {"z:\\a", true},
      {"C:\\" + kHyou, true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\pictures\\", true},
      {"\\\\?\\C:\\pictures", true},
      // Resolved against the current folder or drive.
      {"", false},
      {"pictures", false},
      {"pictures\\", false},
      {".\\pictures", false},
      {"..\\pictures", false},
      {"\\", false},
      {"\\pictures", false},
      {"C:", false},
      {"C:pictures", false},
      {" C:\\pictures", false},
      {"1:\\pictures", false},
      {":\\pictures", false},
      {"C/pictures", false},
      {kHyou + ":\\", false},
      // A share needs a server and a name of its own.
      {"\\\\", false},
      {"\\\\server", false},
      {"\\\\server\\", false},
      {"\\\\server\\\\share", false},
      {"\\\\\\share", false},
      // The second byte of "ソ" is no backslash: the server's name goes on.
      {"\\\\" + kSo + "\\share", true},
      {"\\\\" + kSo + "share", false},
      {"\\\\" + kSo, false},
      {"\\\\server\\" + kSo, true},
      {"\\\\" + kTrailIsLead + "\\share", true},
      {"\\\\\x95", false},  // a lead byte cut off at the end
      // The system would see the path only up to the NUL.
      {std::string("C:\\a\0b", 6), false},
      {std::string("\\\\a\0\\b", 6), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(IsFullPath(c.path, IsCp932LeadByte), c.expected);
  }
}

TEST(PathText_SamePath, IgnoresTheCaseOfLettersButNotOfDoubleByteCharacters) {
  EXPECT_TRUE(SamePath("C:\\Users\\A\\x.JPG", "c:\\users\\a\\X.jpg", IsCp932LeadByte));
  EXPECT_FALSE(SamePath("C:\\a.jpg", "C:\\a.jpeg", IsCp932LeadByte));
  EXPECT_FALSE(SamePath("C:\\a.jpg", "C:\\b.jpg", IsCp932LeadByte));
  // "ツ" (0x83 0x61) and "ア" (0x83 0x41): folding the second byte would join them.
  EXPECT_FALSE(SamePath("C:\\\x83\x61.jpg", "C:\\\x83\x41.jpg", IsCp932LeadByte));
  EXPECT_TRUE(SamePath("C:\\" + kHyou + "\\a.jpg", "c:\\" + kHyou + "\\A.JPG", IsCp932LeadByte));
}

}  // namespace
