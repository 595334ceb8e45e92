// Options of the folder browser and the shell's browse-info flags they turn on.
#pragma once

#include <cstdint>
#include <initializer_list>

// The ordinal of each member is its bit in TulFlags.
enum class TulFlag {
  sRETURNONLYFSDIRS,
  sDONTGOBELOWDOMAIN,
  sSTATUSTEXT,
  sRETURNFSANCESTORS,
  sBROWSEFORCOMPUTER,
  sBROWSEFORPRINTER,
  sBROWSEINCLUDEFILES
};

// A set of TulFlag held in one byte.
class TulFlags {
 public:
  constexpr TulFlags() = default;
  constexpr TulFlags(std::initializer_list<TulFlag> flags) {
    for (TulFlag flag : flags) Include(flag);
  }

  constexpr void Include(TulFlag flag) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(flag)); }
  constexpr bool Contains(TulFlag flag) const { return (bits_ & Bit(flag)) != 0; }
  constexpr std::uint8_t Bits() const { return bits_; }

  friend constexpr bool operator==(TulFlags a, TulFlags b) { return a.bits_ == b.bits_; }
  friend constexpr bool operator!=(TulFlags a, TulFlags b) { return a.bits_ != b.bits_; }

 private:
  static constexpr std::uint8_t Bit(TulFlag flag) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(flag));
  }

  std::uint8_t bits_ = 0;
};

static_assert(sizeof(TulFlags) == 1, "TulFlags is stored in one byte");

// The OR of the browse-info flags of the members: bits 0-3 keep their place,
// bits 4-6 move up to bits 12-14.
std::uint32_t BrowseInfoFlags(TulFlags flags);
