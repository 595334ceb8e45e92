// An INI file read and written one key at a time through the system's profile
// functions. Nothing is cached: every read and every write goes to the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  const std::string& FileName() const { return fileName_; }

  // At most 2047 bytes of the value; the default when the key is missing.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  // The names of the section's keys, in the file's order; none for a missing section.
  std::vector<std::string> ReadKeys(const std::string& section) const;

  // Each write raises EIniFileException when the system reports failure.
  void WriteString(const std::string& section, const std::string& key, const std::string& value) const;
  void WriteInteger(const std::string& section, const std::string& key, std::int32_t value) const;
  void WriteBool(const std::string& section, const std::string& key, bool value) const;
  void DeleteKey(const std::string& section, const std::string& key) const;

 private:
  std::string fileName_;
};
