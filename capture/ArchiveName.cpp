#include "capture/ArchiveName.h"

#include <cstdio>

std::string FormatArchiveDate(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d%02d%02d", year % 100, month, day);
  return text;
}

std::string FormatArchiveCounter(std::uint32_t counter) {
  const std::string digits = std::to_string(counter);
  return digits.size() < 2 ? "0" + digits : digits;
}

std::string ArchiveFileName(const std::string& folder, const std::string& date,
                            std::uint32_t counter) {
  return folder + date + FormatArchiveCounter(counter) + ".bmp";
}
