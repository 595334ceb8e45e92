// Names of archived wallpapers: folder, "yymmdd" date, counter, ".bmp".
#pragma once

#include <cstdint>
#include <string>

// "yymmdd": the year modulo 100, the month and the day, two digits each; the
// parts are never negative (a year from 1601 on, a month and a day of it).
std::string FormatArchiveDate(int year, int month, int day);

// At least two digits: 1 gives "01", 100 gives "100".
std::string FormatArchiveCounter(std::uint32_t counter);

// The folder exactly as given (no backslash is added), then the date, the
// counter and ".bmp".
std::string ArchiveFileName(const std::string& folder, const std::string& date,
                            std::uint32_t counter);
