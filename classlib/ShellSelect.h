// Shows a file selected in a window of the file manager.
#pragma once

#include <string>

// Opens the file's folder in the file manager with the file selected (a window
// already showing the folder is reused); false when the shell could not.
bool SelectInFileManager(const std::string& path);
