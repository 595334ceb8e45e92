// Folder helpers shared by the watcher and the settings. Every path they return
// ends in a backslash.
#pragma once

#include <string>

// The folder of the running executable.
std::string GetAppDir();
// The user's roaming application-data folder, asked of the shell on every call;
// empty when the shell cannot supply it.
std::string GetAppDataDir();
// The user's documents folder, created when missing; empty when the shell cannot supply it.
std::string GetPersonalDir();
