// A fresh folder under the user's temporary folder, removed with everything
// in it when the object goes.
#pragma once

#include <string>

namespace e2e {

class TempFolder {
 public:
  TempFolder();  // throws HarnessError
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's full path, ending in a backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace e2e
