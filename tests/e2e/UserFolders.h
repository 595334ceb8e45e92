// The folders of the current user that the program works in, asked of the
// shell the way the program asks for them.  Every folder path ends in a backslash.
#pragma once

#include <string>

namespace e2e {

std::string AppDataFolder();    // the roaming application-data folder
std::string DocumentsFolder();  // the documents folder
std::string BrowserFolder();    // where the browser keeps its wallpaper file
std::string WatchedFile();      // the browser's wallpaper file
std::string MyPicturesFolder(); // the archive folder the program falls back to

// These throw HarnessError when they fail.
void CreateBrowserFolder();  // its parent folder must exist
void RemoveBrowserFolder();  // with everything in it

}  // namespace e2e
