// Fuzzes the reading of option.ini's Language key against a reference that
// lower-cases the whole text and strips its blanks with the standard library,
// and checks that every setting read is written as a text that reads back as
// it, and that the choice of language follows the setting for any display
// language.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classlib/UiLanguage.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

LanguageSetting ReferenceParse(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  // Only ASCII letters fold: a byte of a double-byte character never matches.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (text == "ja") return LanguageSetting::Japanese;
  if (text == "en") return LanguageSetting::English;
  return LanguageSetting::Auto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const LanguageSetting setting = ParseLanguageSetting(text);
  Require(setting == ReferenceParse(text));
  Require(ParseLanguageSetting(LanguageSettingText(setting)) == setting);

  // The first two bytes, where there are two, as the display language.
  const std::uint16_t display =
      size >= 2 ? static_cast<std::uint16_t>(data[0] | (data[1] << 8)) : static_cast<std::uint16_t>(0x0409);
  const UiLanguage chosen = ChooseUiLanguage(setting, display);
  if (setting == LanguageSetting::Japanese) Require(chosen == UiLanguage::Japanese);
  if (setting == LanguageSetting::English) Require(chosen == UiLanguage::English);
  if (setting == LanguageSetting::Auto) {
    Require(chosen == ((display & 0x3FF) == 0x11 ? UiLanguage::Japanese : UiLanguage::English));
  }
  return 0;
}
