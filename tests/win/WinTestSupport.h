// Files and folders for the tests that run under Wine.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

// A fresh empty folder under the system's temporary folder, removed with its files.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Ends in a backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::string& path);
void SetLastWriteTime(const std::string& path, std::uint64_t time);
// The names of the files in a folder (ending in a backslash), sorted.
std::vector<std::string> ListFiles(const std::string& folder);
// Removes a folder with the files in it.
void RemoveFolder(const std::string& folder);

// A small uncompressed bitmap: 24 bits per pixel, 40-byte header, distinct pixel bytes.
std::vector<std::uint8_t> SmallBitmap(int width, int height, std::uint8_t seed);

}  // namespace wintest
