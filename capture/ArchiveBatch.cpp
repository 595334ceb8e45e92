#include "capture/ArchiveBatch.h"

#include <exception>

#include "capture/PictureArchive.h"

void ArchivePictures(const std::vector<std::string>& files, const std::string& folder,
                     const std::string& historyFile, const std::function<void(const std::string&)>& archived) {
  std::exception_ptr firstFailure;
  for (const std::string& file : files) {
    try {
      const std::string name = ArchivePicture(file, folder, historyFile);
      if (!name.empty()) archived(name);
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}
