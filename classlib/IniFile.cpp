#include "classlib/IniFile.h"

#include <windows.h>

#include <algorithm>

#include "classlib/Exceptions.h"
#include "classlib/IniValue.h"

namespace {

// The key list of a section of the settings is read into at most this much:
// an option.ini that another program filled beyond it loses only the keys past it.
constexpr std::size_t kMaxKeyListBytes = 16 * 1024 * 1024;

}  // namespace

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

std::vector<std::string> TIniFile::ReadKeys(const std::string& section) const {
  // The system gives the names one after another, each ended by a zero, and
  // says by a length of two short of the buffer that they did not all fit.
  std::vector<char> buffer(4096);
  DWORD length = 0;
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    length = ::GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), size, fileName_.c_str());
    if (length + 2 < size || buffer.size() >= kMaxKeyListBytes) break;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<std::string> keys;
  const char* const end = buffer.data() + length;
  for (const char* name = buffer.data(); name < end;) {
    const char* const after = std::find(name, end, '\0');
    if (after == name) break;
    keys.emplace_back(name, after);
    name = after + 1;
  }
  return keys;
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

void TIniFile::DeleteKey(const std::string& section, const std::string& key) const {
  if (!::WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, fileName_.c_str())) {
    throw EIniFileException(fileName_);
  }
}
