#include "classlib/UiLanguage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const std::uint16_t kJapaneseJapan = 0x0411;
const std::uint16_t kJapaneseNeutral = 0x0011;
const std::uint16_t kEnglishUs = 0x0409;
const std::uint16_t kEnglishUk = 0x0809;
const std::uint16_t kGerman = 0x0407;
const std::uint16_t kChinese = 0x0804;
const std::uint16_t kKorean = 0x0412;
// Primary language 0x111: its low byte alone would read as Japanese.
const std::uint16_t kLowByteJapanese = 0x0111;
// A sublanguage Windows does not define, of primary language Japanese.
const std::uint16_t kJapaneseOtherSublanguage = 0xFC11;

TEST(UiLanguage_Choose, TheKeyDecidesAndAutoOrJunkFollowsTheDisplayLanguage) {
  struct Case {
    std::uint16_t display;
    std::string key;
    UiLanguage expected;
  };
  const UiLanguage ja = UiLanguage::Japanese;
  const UiLanguage en = UiLanguage::English;
  const Case cases[] = {
      // No key, "auto" and junk: the display language.
      {kJapaneseJapan, "", ja},
      {kJapaneseNeutral, "auto", ja},
      {kJapaneseOtherSublanguage, "AUTO", ja},
      {kEnglishUs, "", en},
      {kEnglishUk, "auto", en},
      {kGerman, "", en},
      {kChinese, "auto", en},
      {kKorean, "", en},
      {kLowByteJapanese, "", en},
      {0x0000, "", en},
      {0xFFFF, "", en},
      {kJapaneseJapan, "japanese", ja},
      {kJapaneseJapan, "english", ja},
      {kEnglishUs, "jp", en},
      {kEnglishUs, "j", en},
      {kEnglishUs, "jaa", en},
      {kEnglishUs, "ja en", en},
      {kJapaneseJapan, "e", ja},
      {kJapaneseJapan, "en\x81", ja},
      {kJapaneseJapan, std::string("en\0", 3), ja},
      {kEnglishUs, "\x93\xfa\x96\x7b", en},
      // "ja" and "en" in any case, blanks around them ignored, win over the display.
      {kEnglishUs, "ja", ja},
      {kGerman, "JA", ja},
      {kEnglishUs, " Ja\t", ja},
      {kJapaneseJapan, "en", en},
      {kJapaneseNeutral, "EN", en},
      {kJapaneseJapan, "\teN ", en},
      {kJapaneseJapan, "ja", ja},
      {kEnglishUs, "en", en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseUiLanguage(ParseLanguageSetting(c.key), c.display), c.expected)
        << "display 0x" << std::hex << c.display << ", key \"" << c.key << "\"";
  }
}

TEST(UiLanguage_Setting, EachSettingIsWrittenAsTheTextThatReadsBackAsIt) {
  struct Case {
    LanguageSetting setting;
    const char* text;
  };
  const Case cases[] = {
      {LanguageSetting::Auto, "auto"},
      {LanguageSetting::Japanese, "ja"},
      {LanguageSetting::English, "en"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(LanguageSettingText(c.setting), c.text);
    EXPECT_EQ(ParseLanguageSetting(c.text), c.setting) << c.text;
  }
}

}  // namespace
