#include "IniFile.h"

#include <windows.h>

namespace e2e {
namespace {

// A list of zero-terminated names that ends with an empty one, as the
// profile functions give keys and sections.
std::vector<std::string> ReadNameList(const std::string& path, const char* section) {
  std::vector<char> buffer(65536);
  const DWORD length = ::GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), path.c_str());
  std::vector<std::string> names;
  for (DWORD at = 0; at < length && buffer[at] != '\0';) {
    names.emplace_back(&buffer[at]);
    at += static_cast<DWORD>(names.back().size()) + 1;
  }
  return names;
}

}  // namespace

std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section,
                                        const std::string& key) {
  // A default that no value can be, to tell a missing key from an empty value.
  static const char kMissing[] = "\x01missing\x01";
  char value[4096] = {};
  ::GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, value, sizeof value, path.c_str());
  if (std::string(value) == kMissing) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> IniKeys(const std::string& path, const std::string& section) {
  return ReadNameList(path, section.c_str());
}

std::vector<std::string> IniSections(const std::string& path) { return ReadNameList(path, nullptr); }

}  // namespace e2e
