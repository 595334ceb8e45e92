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

// A file (not a folder) of exactly that name exists.
bool FileExists(const std::string& fileName);
// The path names an existing folder (a trailing backslash makes no difference).
bool DirectoryExists(const std::string& path);

// The system code page's lead-byte test, for the character-wise path rules.
bool IsSystemLeadByte(unsigned char byte);
