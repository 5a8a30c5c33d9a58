/*
 * Checks how bytes are written as hex text and parsed back, and how a refused input line is quoted
 * in a message.
 */
#include "console/value_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HexBytes, PairsOfDigitsWithBlanksBetween) {
  EXPECT_EQ(hex_bytes(Bytes{0x0A, 0xFF, 0x00}), "0A FF 00");
  EXPECT_EQ(hex_bytes(Bytes{}), "");
  EXPECT_EQ(bytes_from_hex("0a  ff 00"), (Bytes{0x0A, 0xFF, 0x00}));
  EXPECT_EQ(bytes_from_hex(""), Bytes{});
  // A lone digit, an odd count, letters beyond F, a comma and a sign each give no value at all,
  // whereas the empty text above is a valid list of zero bytes.
  for (const char* text : {"0", "0A0", "GG", "0A,FF", "-1"}) {
    EXPECT_EQ(bytes_from_hex(text), std::nullopt) << text;
  }
}

TEST(ValueLines, ARefusalNamesTheLineWithoutItsTrailingBlanks) {
  EXPECT_EQ(on_value_line(3, " 1301 quit  ", "a name"),
            "on value line 3 (\" 1301 quit\"), a name");
}

}  // namespace
}  // namespace qv
