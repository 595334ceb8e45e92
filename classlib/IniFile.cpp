#include "classlib/IniFile.h"

#include <windows.h>

#include "classlib/Exceptions.h"
#include "classlib/IniValue.h"

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  char buffer[2048];
  const DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer, sizeof buffer,
                                                  fileName_.c_str());
  return std::string(buffer, length);
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const {
  return IniTextToInt(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return IniTextToBool(ReadString(section, key, ""), def);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
  if (!::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName_.c_str())) {
    throw EIniFileException(fileName_);
  }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) const {
  WriteString(section, key, IntToIniText(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) const {
  WriteString(section, key, BoolToIniText(value));
}
