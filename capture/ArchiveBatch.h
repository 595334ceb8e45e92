// The archiving of the pictures that one tick chose, as a batch: every picture
// chosen has already been recorded as handled, so one that fails must not cost
// the others their archive.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Archives each of `files` in turn with ArchivePicture into `folder` (ending in
// a backslash), with the history `historyFile`, and hands the name of each new
// archive to `archived` (a duplicate, which writes nothing, is not handed on).
// A failure with one file, of its archiving or of `archived`, does not stop the
// files after it: the first failure is raised once every file has been tried.
void ArchivePictures(const std::vector<std::string>& files, const std::string& folder,
                     const std::string& historyFile, const std::function<void(const std::string&)>& archived);
