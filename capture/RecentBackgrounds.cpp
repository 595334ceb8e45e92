#include "capture/RecentBackgrounds.h"

#include <algorithm>

std::vector<std::string> RecentBackgroundsOldestFirst(const std::vector<std::string>& newestFirst,
                                                      LeadBytePredicate isLeadByte) {
  std::vector<std::string> order;
  for (auto path = newestFirst.rbegin(); path != newestFirst.rend(); ++path) {
    if (path->empty()) continue;
    // A picture that was the background twice is archived where it stood
    // first, its older place.
    const bool planned = std::any_of(order.begin(), order.end(),
                                     [&](const std::string& taken) { return SamePath(taken, *path, isLeadByte); });
    if (!planned) order.push_back(*path);
  }
  return order;
}

RecentBackgroundsOutcome ArchiveRecentBackgrounds(const std::vector<std::string>& paths,
                                                  const std::function<ArchiveResult(const std::string&)>& archive) {
  RecentBackgroundsOutcome outcome;
  for (const std::string& path : paths) {
    ArchiveResult result;
    try {
      result = archive(path);
    } catch (...) {
      if (IsFailureOfTheFile(std::current_exception())) continue;
      if (!outcome.failure) outcome.failure = std::current_exception();
      outcome.done = false;
      continue;
    }
    if (result.kind != ArchiveResult::Kind::Archived) continue;
    ++outcome.archived;
    outcome.last = result.archive;
  }
  return outcome;
}
