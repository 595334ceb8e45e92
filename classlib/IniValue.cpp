#include "classlib/IniValue.h"

namespace {

using Pos = std::string::size_type;

bool IsLeadingBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsHexMarker(char c) { return c == '$' || c == 'x' || c == 'X'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits from `pos` to the end of the text, as a 32-bit pattern. Leading
// zeros are free; a ninth significant digit makes the number too large.
std::optional<std::int32_t> ParseHex(const std::string& text, Pos pos) {
  if (pos == text.size()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = HexDigitValue(text[pos]);
    if (digit < 0) return std::nullopt;
    if (value != 0 || digit != 0) {
      if (++significant > 8) return std::nullopt;
    }
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

// Decimal digits from `pos` to the end of the text, in the int32 range once
// the sign is applied.
std::optional<std::int32_t> ParseDecimal(const std::string& text, Pos pos, bool negative) {
  if (pos == text.size()) return std::nullopt;
  const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::int32_t IniTextToInt(const std::string& text, std::int32_t def) {
  Pos pos = 0;
  while (pos < text.size() && IsLeadingBlank(text[pos])) ++pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }

  // A text that starts with "0x" is read through the "0x" marker below; that
  // gives the same number as rewriting the "0x" to "$" first.
  std::optional<std::int32_t> value;
  if (pos < text.size() && IsHexMarker(text[pos])) {
    value = ParseHex(text, pos + 1);
  } else if (pos + 1 < text.size() && text[pos] == '0' &&
             (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    value = ParseHex(text, pos + 2);
  } else {
    value = ParseDecimal(text, pos, negative);
  }
  return value.value_or(def);
}

bool IniTextToBool(const std::string& text, bool def) {
  return IniTextToInt(text, def ? 1 : 0) != 0;
}

std::string IntToIniText(std::int32_t value) { return std::to_string(value); }

const char* BoolToIniText(bool value) { return value ? "1" : "0"; }

std::optional<std::uint64_t> TextToUInt64(std::string_view text) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
  std::uint64_t value = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return {};
    value = value * 10 + digit;
  }
  return value;
}
