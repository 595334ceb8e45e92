// What one tick archives once the sources have said which of their files have
// settled: the original over Windows' copy of it, nothing twice. No platform
// headers.
#pragma once

#include <string>
#include <vector>

#include "classlib/PathText.h"

// A file that has settled this tick.
struct SettledPicture {
  std::string file;              // its full path
  std::string original;          // for Windows' copy: where Windows says it came from; else empty
  bool originalExists = false;   // that original is a file that exists now
};

// The files to archive this tick, in the order given, each once:
// - Windows' copy of a picture whose original is one of `browserFiles` (the
//   watched browser files, whose own capture archives it) gives nothing;
// - else, when its original exists, the original instead of the copy;
// - a file already chosen (another monitor's copy of the same original) is not
//   chosen again.
// Paths compare as SamePath does.
std::vector<std::string> ChooseArchives(const std::vector<SettledPicture>& settled,
                                        const std::vector<std::string>& browserFiles, LeadBytePredicate isLeadByte);
