#include "capture/ArchiveName.h"

namespace {

// Zero-padded to at least two digits.
std::string TwoOrMoreDigits(std::uint32_t value) {
  const std::string digits = std::to_string(value);
  return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace

std::string FormatArchiveDate(int year, int month, int day) {
  return TwoOrMoreDigits(static_cast<std::uint32_t>(year % 100)) + TwoOrMoreDigits(static_cast<std::uint32_t>(month)) +
         TwoOrMoreDigits(static_cast<std::uint32_t>(day));
}

std::string FormatArchiveCounter(std::uint32_t counter) { return TwoOrMoreDigits(counter); }

std::string ArchiveFileName(const std::string& folder, const std::string& date,
                            std::uint32_t counter) {
  return folder + date + FormatArchiveCounter(counter) + ".bmp";
}
