/*
 * Checks the number readers against accepted and refused texts: read_decimal with and without a
 * highest value, and read_hex_byte against what hex_byte writes.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace qv {
namespace {

// A number is its digits alone; whatever else a text holds makes it no number.
TEST(NumberText, DecimalNumbersAreDigitsAlone) {
  const std::pair<std::string_view, std::optional<unsigned>> cases[] = {
      {"0", 0U},
      {"007", 7U},
      {"65535", 65535U},
      {"4294967295", 4294967295U},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"+1", std::nullopt},
      {"-1", std::nullopt},
      {"1.0", std::nullopt},
      {"0x10", std::nullopt},
      {"1a", std::nullopt},
      {"4294967296", std::nullopt},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(read_decimal(text), number) << text;
}

TEST(NumberText, ADecimalNumberAboveTheHighestIsNone) {
  // The highest value is itself allowed: with 0xFFFF, 65535 is read and 65536 is not, and a
  // highest of 0 leaves only zero.
  EXPECT_EQ(read_decimal("65535", 0xFFFF), 65535U);
  EXPECT_EQ(read_decimal("65536", 0xFFFF), std::nullopt);
  EXPECT_EQ(read_decimal("0", 0), 0U);
  EXPECT_EQ(read_decimal("1", 0), std::nullopt);
}

TEST(NumberText, EveryByteReadsBackFromItsTwoDigitsInEitherCase) {
  // The counter is wider than a byte, because a std::uint8_t would wrap from 0xFF to 0 and never
  // end the loop.
  for (unsigned b = 0; b <= 0xFF; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const std::string digits = hex_byte(byte);
    ASSERT_EQ(digits.size(), 2U) << b;
    EXPECT_EQ(read_hex_byte(digits), byte) << digits;
    std::string lower = digits;
    // Passing a negative char to std::tolower is undefined, hence the cast first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(read_hex_byte(lower), byte) << lower;
  }
  EXPECT_EQ(hex_byte(0x0D), "0D");
  EXPECT_EQ(hex_byte(0xAF), "AF");
  for (const std::string_view bad : {"", "0", "000", " 0", "0 ", "0G", "+F", "-1", "x1"}) {
    EXPECT_EQ(read_hex_byte(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace qv
