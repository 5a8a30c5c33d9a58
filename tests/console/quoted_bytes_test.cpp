/*
 * Turns byte vectors into quoted or hexadecimal text and back, and compares both directions with
 * literal results. The parsers return an optional, so a malformed text must give nullopt rather
 * than a partly read vector.
 */
#include "console/quoted_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

// Every byte comes back from its quoted text; the characters one can type stand for themselves.
TEST(QuotedBytes, EveryByteComesBackAndTypedCharactersStandForThemselves) {
  Bytes all;
  for (unsigned b = 0; b <= 0xFF; ++b) all.push_back(static_cast<std::uint8_t>(b));
  const std::string text = quoted_bytes(all);
  EXPECT_EQ(unquoted_bytes(text), all);
  // A quote inside the text stays as it is, while the backslash is doubled because it begins an
  // escape.
  EXPECT_EQ(quoted_bytes(bytes_of(" A\"B\\ ")), "\" A\"B\\\\ \"");
  EXPECT_EQ(quoted_bytes(Bytes{0x0A, 0xC1, 0x00}), "\"\\x0A\\xC1\\x00\"");
  // An escape takes exactly two hex digits of either case, so \x0ab is the byte 0x0A followed by
  // the letter b.
  EXPECT_EQ(unquoted_bytes("\"a\\x0ab\""), bytes_of("a\nb"));
  EXPECT_EQ(unquoted_bytes("\"\""), Bytes{});
}

TEST(QuotedBytes, TextsThatAreNoQuotedBytesAreRefused) {
  for (const char* text : {"", "\"", "abc", "\"abc", "abc\"", "\"\\q\"", "\"\\x4\"", "\"\\x4G\"",
                           "\"tab\there\"", "\"end\\\""}) {
    EXPECT_EQ(unquoted_bytes(text), std::nullopt) << text;
  }
}

TEST(HexBytes, PairsOfDigitsWithBlanksBetween) {
  EXPECT_EQ(hex_bytes(Bytes{0x0A, 0xFF, 0x00}), "0A FF 00");
  EXPECT_EQ(hex_bytes(Bytes{}), "");
  EXPECT_EQ(bytes_from_hex("0a  ff 00"), (Bytes{0x0A, 0xFF, 0x00}));
  EXPECT_EQ(bytes_from_hex(""), Bytes{});
  // 0A0 fails because its last digit has no partner.
  for (const char* text : {"0", "0A0", "GG", "0A,FF", "-1"}) {
    EXPECT_EQ(bytes_from_hex(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace qv
