// The language of the run's texts, chosen once before any form is made: the
// Language key of option.ini's Display section, or the user's Windows display
// language where the key says "auto" or anything else.
#pragma once

#include <string>

#include "classlib/IniFile.h"
#include "classlib/UiLanguage.h"

// option.ini, beside the executable.
std::string GetSettingsFileName();

LanguageSetting ReadLanguageSetting(const TIniFile& settings);
// Writes the key back as one of its three texts, only where option.ini has
// it: a file without the section (every file of earlier versions) stays so.
void WriteLanguageSetting(const TIniFile& settings, LanguageSetting setting);

// Sets the run's language from the settings file and the display language.
void ChooseDisplayLanguage();
