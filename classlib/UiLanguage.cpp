#include "classlib/UiLanguage.h"

namespace {

// The low ten bits of a language identifier name its primary language.
const std::uint16_t kPrimaryLanguageMask = 0x3FF;
const std::uint16_t kPrimaryJapanese = 0x11;

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::string_view::size_type i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerCase[i]) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

LanguageSetting ParseLanguageSetting(std::string_view text) {
  text = TrimBlanks(text);
  if (EqualsIgnoringCase(text, "ja")) return LanguageSetting::Japanese;
  if (EqualsIgnoringCase(text, "en")) return LanguageSetting::English;
  return LanguageSetting::Auto;
}

const char* LanguageSettingText(LanguageSetting setting) {
  switch (setting) {
    case LanguageSetting::Japanese: return "ja";
    case LanguageSetting::English: return "en";
    case LanguageSetting::Auto: break;
  }
  return "auto";
}

UiLanguage ChooseUiLanguage(LanguageSetting setting, std::uint16_t displayLanguage) {
  switch (setting) {
    case LanguageSetting::Japanese: return UiLanguage::Japanese;
    case LanguageSetting::English: return UiLanguage::English;
    case LanguageSetting::Auto: break;
  }
  return (displayLanguage & kPrimaryLanguageMask) == kPrimaryJapanese ? UiLanguage::Japanese : UiLanguage::English;
}
