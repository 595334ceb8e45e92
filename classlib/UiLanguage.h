// The language of the program's texts: Japanese, as it always was, or English
// for everyone else. The user's Windows display language decides unless the
// Language key of option.ini's Display section names one. No platform headers.
#pragma once

#include <cstdint>
#include <string_view>

enum class UiLanguage { Japanese, English };

// What the Language key asks for; any text but "ja" or "en" (in any case,
// blanks around it ignored) asks for the display language, as "auto" does.
enum class LanguageSetting { Auto, Japanese, English };

LanguageSetting ParseLanguageSetting(std::string_view text);
// The key's text for a setting: "auto", "ja" or "en".
const char* LanguageSettingText(LanguageSetting setting);

// `displayLanguage` is a Windows language identifier (as GetUserDefaultUILanguage
// gives it): Japanese in its primary language, whatever the sublanguage, is
// Japanese; every other one is English.
UiLanguage ChooseUiLanguage(LanguageSetting setting, std::uint16_t displayLanguage);
