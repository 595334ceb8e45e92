#include "capture/CapturePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

TEST(CapturePlan_ChooseArchives, PrefersTheOriginalAndArchivesEachPictureOnce) {
  const std::string themes = "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\";
  const std::string copy = themes + "TranscodedWallpaper";
  const std::string copy0 = themes + "Transcoded_000";
  const std::string copy1 = themes + "Transcoded_001";
  const std::string firefox = "C:\\Users\\u\\AppData\\Roaming\\Mozilla\\Firefox\\Desktop Background.bmp";
  const std::string ie = "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Internet Explorer "
                         "\x95\xC7\x8E\x86.bmp";
  const std::vector<std::string> browserFiles = {ie, firefox};
  struct Case {
    const char* what;
    std::vector<SettledPicture> settled;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"nothing settled", {}, {}},
      {"copy without an original", {{copy, "", false}}, {copy}},
      {"copy of an original that is gone", {{copy, "C:\\Pictures\\gone.jpg", false}}, {copy}},
      {"copy of an original that exists", {{copy, "C:\\Pictures\\sea.jpg", true}}, {"C:\\Pictures\\sea.jpg"}},
      {"copy of the old browser's file", {{copy, ie, true}}, {}},
      {"copy of Firefox's file, other case", {{copy, "c:\\users\\u\\appdata\\roaming\\mozilla\\firefox\\"
                                                     "desktop background.BMP", true}, {firefox, "", false}},
       {firefox}},
      {"two monitors, one original", {{copy0, "C:\\P\\a.png", true}, {copy1, "C:\\p\\A.PNG", true}}, {"C:\\P\\a.png"}},
      {"two monitors, two originals", {{copy0, "C:\\P\\a.png", true}, {copy1, "C:\\P\\b.png", true}},
       {"C:\\P\\a.png", "C:\\P\\b.png"}},
      {"two monitors, no originals", {{copy0, "", false}, {copy1, "", false}}, {copy0, copy1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseArchives(c.settled, browserFiles, IsCp932LeadByte), c.expected);
  }
  // A browser source that is not watched does not hold back Windows' copy of its file.
  EXPECT_EQ(ChooseArchives({{copy, firefox, true}}, {ie}, IsCp932LeadByte), std::vector<std::string>{firefox});
}

}  // namespace
