#include "app/DisplayLanguage.h"

#include <windows.h>

#include "capture/PublicFunctions.h"
#include "classlib/UiText.h"

namespace {
const char kSection[] = "Display";
const char kKey[] = "Language";
}  // namespace

std::string GetSettingsFileName() { return GetAppDir() + "option.ini"; }

LanguageSetting ReadLanguageSetting(const TIniFile& settings) {
  return ParseLanguageSetting(settings.ReadString(kSection, kKey, ""));
}

void WriteLanguageSetting(const TIniFile& settings, LanguageSetting setting) {
  if (settings.ReadString(kSection, kKey, "").empty()) return;
  settings.WriteString(kSection, kKey, LanguageSettingText(setting));
}

void ChooseDisplayLanguage() {
  const LanguageSetting setting = ReadLanguageSetting(TIniFile(GetSettingsFileName()));
  SetUiLanguage(ChooseUiLanguage(setting, ::GetUserDefaultUILanguage()));
}
