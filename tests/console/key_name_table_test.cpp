/*
 * Checks the two tables that turn a byte code into a name of fixed width, one for keys and one for
 * byte strings. Both begin with a byte that holds the width, followed by 256 names padded with
 * blanks, so a name is found by multiplication. The tests check the size first, then sample names
 * through key_name() or entry().
 */
#include "console/key_name_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "console/sequence_name_table.h"

namespace qv {
namespace {

// Skips the width byte and then code names: with width 4, code 2 starts at 1 + 2 * 4 = 9. The
// padding is kept. There is no bounds check, so the code must be below 256 and the table complete.
std::string entry(std::span<const std::uint8_t> table, unsigned code) {
  const std::size_t width = table[0];
  const auto* start = reinterpret_cast<const char*>(table.data()) + 1 + code * width;
  return std::string(start, width);
}

TEST(KeyNameTable, IsTheWidthByteAndTwoHundredFiftySixEightCharacterNames) {
  const auto table = key_name_table();
  // An ASSERT, because the loop below reads by offset and would run past the end of a shorter
  // table.
  ASSERT_EQ(table.size(), 1u + 256u * 8u);
  EXPECT_EQ(table[0], 8);
  for (unsigned code = 0; code < 256; ++code) {
    EXPECT_EQ(key_name(static_cast<std::uint8_t>(code)), entry(table, code)) << code;
  }
}

TEST(KeyNameTable, NamesKeysAsTheKeyboardMenuShowsThem) {
  // The samples sit mostly at the edges of the named ranges, where codes without a key show as
  // hex, such as AB and AC before "Key -". A shifted key lies 0x40 above the plain one: F0 is 0x96
  // and S-F0 is 0xD6. Code 0x27 has a name of eight blanks.
  const struct {
    std::uint8_t code;
    std::string_view name;
  } cases[] = {
      {0x00, "Null    "}, {0x01, "CTRL-A  "}, {0x08, "BS      "}, {0x09, "TAB     "},
      {0x0A, "LF      "}, {0x0D, "CR      "}, {0x1A, "CTRL-Z  "}, {0x1B, "ESC     "},
      {0x1C, "1C Hex  "}, {0x1F, "1F Hex  "}, {0x20, "Blank   "}, {0x21, "!       "},
      {0x41, "A       "}, {0x5D, "]       "}, {0x7E, "~       "}, {0x27, "        "},
      {0x7F, "DELETE  "}, {0x80, "80 Hex  "}, {0x8D, "ENTER   "}, {0x95, "HELP    "},
      {0x96, "F0      "}, {0x9F, "F9      "}, {0xA0, "F10     "}, {0xA2, "F12     "},
      {0xA3, "ICHR    "}, {0xA4, "INSLINE "}, {0xA5, "Up      "}, {0xA8, "Left    "},
      {0xA9, "HOME    "}, {0xAA, "BREAK   "}, {0xAB, "AB Hex  "}, {0xAC, "AC Hex  "},
      {0xAD, "Key -   "}, {0xAE, "Key .   "}, {0xAF, "AF Hex  "}, {0xB0, "Key 0   "},
      {0xB9, "Key 9   "}, {0xBA, "BA Hex  "}, {0xCD, "S-ENTER "}, {0xD5, "S-HELP  "},
      {0xD6, "S-F0    "}, {0xE2, "S-F12   "}, {0xE3, "DCHR    "}, {0xE4, "DELLINE "},
      {0xE9, "S-HOME  "}, {0xEA, "S-BREAK "}, {0xEB, "EB Hex  "}, {0xED, "S-Key - "},
      {0xEE, "S-Key . "}, {0xEF, "EF Hex  "}, {0xF0, "S-Key 0 "}, {0xF9, "S-Key 9 "},
      {0xFA, "FA Hex  "}, {0xFF, "FF Hex  "},
  };
  for (const auto& c : cases) EXPECT_EQ(key_name(c.code), c.name) << int{c.code};
}

// A dollar ends the text in Console::put_text(), so a name that contained one would be cut short
// there; the table has the byte A4 in its place.
TEST(KeyNameTable, DollarIsTheSingleByteA4) {
  EXPECT_EQ(key_name(0x24), std::string("\xA4       "));
}

TEST(KeyNameTable, NamesOtherThanTheBlankOneAreDistinct) {
  // The set keeps views, so key_name() has to return views of storage that outlives the call.
  std::set<std::string_view> seen;
  for (unsigned code = 0; code < 256; ++code) {
    if (code == 0x27) continue;
    EXPECT_TRUE(seen.insert(key_name(static_cast<std::uint8_t>(code))).second) << code;
  }
}

// The size is 1 + 256 * 4 = 1025 bytes. Apart from ESC, the control codes sampled here show as two
// hex digits, as do the blank and the codes from 0x80 up.
TEST(SequenceNameTable, IsTheWidthByteAndFourCharacterEntries) {
  const auto table = sequence_name_table();
  ASSERT_EQ(table.size(), 1u + 256u * 4u);
  EXPECT_EQ(table[0], 4);
  const struct {
    unsigned code;
    std::string_view name;
  } cases[] = {
      {0x00, "00  "}, {0x0D, "0D  "}, {0x1A, "1A  "},    {0x1B, "ESC "}, {0x1C, "1C  "},
      {0x20, "20  "}, {0x21, "!   "}, {0x41, "A   "},    {0x5D, "}   "}, {0x7D, "}   "},
      {0x7E, "~   "}, {0x27, "    "}, {0x24, "\xA4   "}, {0x7F, "DEL "}, {0x80, "80  "},
      {0xA4, "A4  "}, {0xFF, "FF  "},
  };
  for (const auto& c : cases) EXPECT_EQ(entry(table, c.code), c.name) << c.code;
}

}  // namespace
}  // namespace qv
