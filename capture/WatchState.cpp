#include "capture/WatchState.h"

bool RecordWallSighting(bool& fileExists, std::uint64_t& fileAge,
                        const std::optional<std::uint64_t>& fileTime) {
  bool changed = false;
  if (!fileExists) {
    fileExists = true;
    changed = true;
  }
  if (fileTime && *fileTime > fileAge) {
    fileAge = *fileTime;
    changed = true;
  }
  return changed;
}
