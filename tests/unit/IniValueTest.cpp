#include "classlib/IniValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr std::int32_t kDefault = 0x1FFFFFF;

struct IntCase {
  std::string text;
  std::int32_t expected;  // kDefault where the text is no number
};

const IntCase kIntCases[] = {
    // Decimal, signs and the int32 range.
    {"0", 0},
    {"00", 0},
    {"-0", 0},
    {"33554431", 33554431},
    {"12615680", 12615680},
    {"+5", 5},
    {"-1", -1},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", kDefault},
    {"-2147483649", kDefault},
    {"4294967295", kDefault},
    {"99999999999999999999", kDefault},
    {"0000000000002147483647", 2147483647},
    {"-000000000002147483648", INT32_MIN},
    {"012", 12},
    // Hexadecimal markers, with and without a leading "0".
    {"0x1FFFFFF", 0x1FFFFFF},
    {"$1FFFFFF", 0x1FFFFFF},
    {"0xFF", 255},
    {"0XfF", 255},
    {"$ff", 255},
    {"x1F", 31},
    {"X1f", 31},
    {"$FFFFFFFF", -1},
    {"0xFFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"$100000000", kDefault},
    {"$000000001", 1},
    {"$0000000000FFFFFFFF", -1},
    {"$0", 0},
    {"0x0", 0},
    // A sign before a hex number is read and has no effect.
    {"-0x10", 16},
    {"-$10", 16},
    {"+$10", 16},
    {"-x10", 16},
    {" -0X10", 16},
    // Blanks: skipped at the start, never after the number.
    {" 12", 12},
    {"\t12", 12},
    {"  \t -7", -7},
    {std::string("\x01\x1F") + "9", 9},
    {"12 ", kDefault},
    {"12\t", kDefault},
    {" $1F", 31},
    {"- 5", kDefault},
    {"$ 5", kDefault},
    {"0x 5", kDefault},
    // Markers or signs without digits, and other characters.
    {"", kDefault},
    {"   ", kDefault},
    {"-", kDefault},
    {"+", kDefault},
    {"$", kDefault},
    {"x", kDefault},
    {"0x", kDefault},
    {"0X", kDefault},
    {"-$", kDefault},
    {"-0x", kDefault},
    {"$-5", kDefault},
    {"0x-5", kDefault},
    {"+-5", kDefault},
    {"--5", kDefault},
    {"$G", kDefault},
    {"0x0x5", kDefault},
    {"0$10", kDefault},
    {"1x10", kDefault},
    {"red", kDefault},
    {"true", kDefault},
    {"1.5", kDefault},
    {"1e3", kDefault},
    {"12a", kDefault},
    {std::string("1\0" "2", 3), kDefault},
    {"\xEF\xBC\x91", kDefault},  // a full-width digit one
};

TEST(IniValue_IniTextToInt, ReadsEveryFormOrGivesTheDefault) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(IniTextToInt(c.text, kDefault), c.expected);
  }
}

TEST(IniValue_IniTextToInt, GivesWhicheverDefaultItIsHanded) {
  for (std::int32_t def : {0, -1, 1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(def);
    EXPECT_EQ(IniTextToInt("", def), def);
    EXPECT_EQ(IniTextToInt("2147483648", def), def);
    EXPECT_EQ(IniTextToInt("12 ", def), def);
    EXPECT_EQ(IniTextToInt("7", def), 7);
  }
}

TEST(IniValue_IniTextToBool, IsTrueForEveryNonZeroNumber) {
  struct Case {
    const char* text;
    bool def;
    bool expected;
  };
  const Case cases[] = {
      {"1", false, true},    {"0", true, false},   {"2", false, true},
      {"-1", false, true},   {"$0", true, false},  {"0x100", false, true},
      {"true", false, false}, {"true", true, true}, {"", false, false},
      {"", true, true},      {"1 ", false, false}, {"00", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\" default " + (c.def ? "true" : "false"));
    EXPECT_EQ(IniTextToBool(c.text, c.def), c.expected);
  }
}

TEST(IniValue_IntToIniText, WritesSignedDecimal) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},          {7, "7"},
      {-1, "-1"},        {12615680, "12615680"},
      {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(IntToIniText(value), text);
    EXPECT_EQ(IniTextToInt(text, kDefault), value) << text;
  }
}

TEST(IniValue_BoolToIniText, WritesOneOrZero) {
  EXPECT_STREQ(BoolToIniText(true), "1");
  EXPECT_STREQ(BoolToIniText(false), "0");
  EXPECT_TRUE(IniTextToBool(BoolToIniText(true), false));
  EXPECT_FALSE(IniTextToBool(BoolToIniText(false), true));
}

TEST(IniValue_FileTimeHalves, RoundTripThroughSignedDecimal) {
  // 16 February 2004, 10:00:00 UTC as a 64-bit file time.
  const std::uint64_t fileTime = 0x01C3F473A39E9000ull;
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(fileTime));
  const auto high = static_cast<std::int32_t>(static_cast<std::uint32_t>(fileTime >> 32));

  EXPECT_EQ(IntToIniText(low), "-1549889536");
  EXPECT_EQ(IntToIniText(high), "29619315");

  const auto lowRead = static_cast<std::uint32_t>(IniTextToInt("-1549889536", 0));
  const auto highRead = static_cast<std::uint32_t>(IniTextToInt("29619315", 0));
  EXPECT_EQ(std::uint64_t{highRead} << 32 | lowRead, fileTime);

  // The unsigned decimal form of the low half is out of range.
  EXPECT_EQ(IniTextToInt("2745077760", 0), 0);
}

TEST(IniValue_TextToUInt64, ReadsPlainDecimalWithin64BitsOnly) {
  const struct {
    const char* text;
    std::optional<std::uint64_t> expected;
  } cases[] = {
      {"0", 0},
      {"251234", 251234},
      {"007", 7},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},  // one more
      {"00000000000000000001", 1},             // 20 digits
      {"000000000000000000001", std::nullopt}, // 21
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToUInt64(c.text), c.expected) << c.text;
}

}  // namespace
