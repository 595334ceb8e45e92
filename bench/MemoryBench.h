// Figure 2: how much memory a capture takes on, whatever the picture's size.
// Each measurement runs in a fresh process of this benchmark, so that nothing
// an earlier measurement left in the heap hides what this one needs.
#pragma once

#include <string>

namespace bench {

void PrintMemoryFigures(int rounds);

// The measuring process: one capture ("tick") or one CopyFileA ("copy") of the
// watched file into the folder, or the archiving and preview of `picture`
// ("preview") or one CopyFileA of it ("preview-copy"); writes the growth of its
// peak private bytes and of its peak working set, in bytes, to the result file.
int RunMemoryChild(const std::string& what, const std::string& folder, const std::string& resultFile,
                   const std::string& picture);

}  // namespace bench
