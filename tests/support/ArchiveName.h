// The name the program gives an archive made today.
#pragma once

#include <string>

namespace testsupport {

// Capture number `counter` of today, local time: yymmddNN and the extension,
// such as ".bmp" (or none).
std::string TodayArchiveName(int counter, const char* extension = ".bmp");

}  // namespace testsupport
