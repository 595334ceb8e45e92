// Tapestra set up to start and then stay idle: beside a copy of the program an
// option.ini that names an existing archive folder and records the watched
// file, which exists, as already seen. It starts with no warning, captures
// nothing and shows no notice: every tick is a poll that finds no change.
#pragma once

#include <string>

namespace bench {

// The window classes of Tapestra's main form and of the minimal window program.
constexpr char kTapestraWindowClass[] = "TfrmMain";
constexpr char kMinimalWindowClass[] = "TapestraMinimalWindow";

// Copies Tapestra.exe from beside this benchmark into the folder (ending in a
// backslash), writes its settings with the archive folder given, and puts a
// small picture in the watched file's place. Returns the copy's full path.
std::string InstallIdleTapestra(const std::string& folder, const std::string& archiveFolder);

// The minimal window program, beside this benchmark.
std::string MinimalWindowPath();

}  // namespace bench
