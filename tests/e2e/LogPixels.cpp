#include "LogPixels.h"

#include <cstdint>
#include <vector>

namespace e2e {

using namespace testsupport;

LogPixelsSetting::LogPixelsSetting(DWORD dotsPerInch) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&dotsPerInch);
  WriteDesktopValue("LogPixels", REG_DWORD, std::vector<std::uint8_t>(bytes, bytes + sizeof dotsPerInch));
}

}  // namespace e2e
