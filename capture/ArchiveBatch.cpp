#include "capture/ArchiveBatch.h"

#include "capture/PictureArchive.h"

void ArchivePictures(const std::vector<PlannedArchive>& plan, const std::string& folder, CaptureHistory& history,
                     FailedCaptures& failures, const std::function<void(const std::string&)>& archived) {
  CarryOutPlan(
      plan,
      [&](const std::string& file) {
        try {
          const ArchiveResult result = ArchivePicture(file, folder, history);
          // A browser file that changed while it was copied is taken once
          // it settles again: its capture has not failed.
          if (result.kind != ArchiveResult::Kind::Changed) failures.Captured(file);
          return result;
        } catch (...) {
          failures.Failed(file);
          throw;
        }
      },
      [&](const std::string& browserFile) { return failures.HasFailed(browserFile); }, archived);
}
