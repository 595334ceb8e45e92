// The desktop backgrounds that Windows remembers as the recent ones (the row of
// pictures in its settings), archived once, when the program first starts, so
// that the pictures of the days before it came are kept too. Windows lists
// them newest first; they are archived oldest first, so that the archives'
// names follow the order in which they were the background. No platform
// headers.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "capture/CapturePlan.h"
#include "classlib/PathText.h"

// How many recent backgrounds Windows keeps: BackgroundHistoryPath0 (the
// newest) to BackgroundHistoryPath4.
constexpr int kRecentBackgroundCount = 5;

// The paths of `newestFirst` in the order to archive them: oldest first, each
// path once (paths compare as SamePath does), empty ones left out.
std::vector<std::string> RecentBackgroundsOldestFirst(const std::vector<std::string>& newestFirst,
                                                      LeadBytePredicate isLeadByte);

// What archiving the recent backgrounds came to.
struct RecentBackgroundsOutcome {
  int archived = 0;      // new archives
  std::string last;      // the name of the last new archive; empty with none
  // Every picture was archived, found to be a duplicate, or skipped for its
  // own file's sake: the scan need not be made again.
  bool done = true;
  // The first failure that lies with the archive folder or the program, not
  // with a picture's file; the pictures after it were still tried.
  std::exception_ptr failure;
};

// Archives each of `paths` in order with `archive`. A picture that is gone,
// cannot be read, is in no known format or changed while it was copied is
// skipped without a word: it was never a background while the program ran.
// Any other failure is kept in the outcome, which is then not done, so that
// the next start tries again.
RecentBackgroundsOutcome ArchiveRecentBackgrounds(const std::vector<std::string>& paths,
                                                  const std::function<ArchiveResult(const std::string&)>& archive);
