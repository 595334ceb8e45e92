// Reading an INI file through the platform's profile functions, as the
// program itself reads and writes option.ini.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The key's value, or nothing when the file, the section or the key is missing.
std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section,
                                        const std::string& key);

// The names of the keys in a section and of the sections in the file, in file order.
std::vector<std::string> IniKeys(const std::string& path, const std::string& section);
std::vector<std::string> IniSections(const std::string& path);

}  // namespace e2e
