#include "settings/BrowseFlags.h"

std::uint32_t BrowseInfoFlags(TulFlags flags) {
  const std::uint32_t bits = flags.Bits();
  return (bits & 0x0Fu) | (bits & 0x70u) << 8;
}
