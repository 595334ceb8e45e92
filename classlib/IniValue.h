// Conversions between INI value texts and integers or Booleans, as the
// settings file stores them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a 32-bit integer from an INI value. Characters up to and including the
// space are skipped at the start; then come an optional "+" or "-" and either
// decimal digits in the int32 range, or a hexadecimal marker ("$", "x", "X",
// "0x", "0X") with at most eight significant hex digits, read as a 32-bit
// pattern (a sign in front of it has no effect). Anything else, a trailing
// blank included, gives `def`.
std::int32_t IniTextToInt(const std::string& text, std::int32_t def);

// True when the text reads as a non-zero integer; an unreadable text gives `def`.
bool IniTextToBool(const std::string& text, bool def);

// Decimal digits alone, as many as 20, within 64 bits; nothing for any other text.
std::optional<std::uint64_t> TextToUInt64(std::string_view text);

// Signed decimal, without "+" or leading zeros.
std::string IntToIniText(std::int32_t value);

// "1" or "0".
const char* BoolToIniText(bool value);
