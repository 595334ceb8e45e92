// Fuzzes the INI integer and Boolean reads against a slow reference reader
// that follows the reading rules step by step in a different way: it rewrites
// a leading "0x" to "$" first, splits the text into its parts, and checks the
// range by comparing digit strings instead of accumulating.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "classlib/IniValue.h"

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool AllOf(const std::string& s, bool (*pred)(char)) {
  for (char c : s) {
    if (!pred(c)) return false;
  }
  return true;
}

std::string WithoutLeadingZeros(const std::string& digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

// The value the text stands for, or nothing when the reader must give the default.
std::optional<std::int32_t> ReferenceRead(std::string text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text = "$" + text.substr(2);
  }
  std::size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= 0x20) ++start;
  std::string rest = text.substr(start);

  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.erase(0, 1);
  }

  std::string hexDigits;
  bool hex = false;
  if (rest.rfind("$", 0) == 0 || rest.rfind("x", 0) == 0 || rest.rfind("X", 0) == 0) {
    hex = true;
    hexDigits = rest.substr(1);
  } else if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
    hex = true;
    hexDigits = rest.substr(2);
  }

  if (hex) {
    if (hexDigits.empty() || !AllOf(hexDigits, IsHexDigit)) return std::nullopt;
    const std::string significant = WithoutLeadingZeros(hexDigits);
    if (significant.size() > 8) return std::nullopt;
    if (significant.empty()) return 0;
    const unsigned long pattern = std::strtoul(significant.c_str(), nullptr, 16);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
  }

  if (rest.empty() || !AllOf(rest, IsDecimalDigit)) return std::nullopt;
  const std::string significant = WithoutLeadingZeros(rest);
  const std::string limit = negative ? "2147483648" : "2147483647";
  if (significant.size() > limit.size() ||
      (significant.size() == limit.size() && significant > limit)) {
    return std::nullopt;
  }
  const long long magnitude = significant.empty() ? 0 : std::strtoll(significant.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Two different defaults tell a number from an unreadable text.
  const std::int32_t withZero = IniTextToInt(text, 0);
  const std::int32_t withOne = IniTextToInt(text, 1);
  const bool readable = withZero == withOne;
  if (!readable) Require(withZero == 0 && withOne == 1);

  const std::optional<std::int32_t> expected = ReferenceRead(text);
  Require(readable == expected.has_value());
  if (readable) {
    Require(withZero == *expected);
    // What is read is written back and reads again to the same value.
    Require(IniTextToInt(IntToIniText(withZero), 0x1FFFFFF) == withZero);
    Require(IniTextToInt(IntToIniText(withZero), -0x1FFFFFF) == withZero);
  }

  for (bool def : {false, true}) {
    const bool flag = IniTextToBool(text, def);
    Require(flag == (readable ? withZero != 0 : def));
    Require(IniTextToBool(BoolToIniText(flag), !flag) == flag);
  }
  return 0;
}
