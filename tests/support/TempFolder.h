// A fresh folder under the user's temporary folder, removed with everything
// in it when the object goes.
#pragma once

#include <string>

namespace testsupport {

class TempFolder {
 public:
  // The folder's name starts with the prefix; throws HarnessError.
  explicit TempFolder(const std::string& prefix = "tapestra-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's full path, ending in a backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testsupport
