// Folder helpers shared by the watcher and the settings. Every path they return
// ends in a backslash.
#pragma once

#include <string>

// The folder of the running executable.
std::string GetAppDir();
// The user's roaming application-data folder, asked of the shell once: the
// answer is kept for the rest of the run (the lookup costs more than all the
// rest of an idle tick). Empty, and asked again next time, when the shell
// cannot supply it.
std::string GetAppDataDir();
// The user's local (not roaming) application-data folder, asked and kept the same way.
std::string GetLocalAppDataDir();
// The user's documents folder, created when missing; empty when the shell cannot supply it.
std::string GetPersonalDir();
