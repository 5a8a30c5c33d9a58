#include "text/key_name_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {
namespace {

// Every code has a name that reads back as that code, in the name's own case or any other
// case for names longer than one character, and as its "Hex" form.
TEST(KeyNameText, EveryCodeReadsBackFromItsNameAndItsHexForm) {
  for (unsigned c = 0; c <= 0xFF; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    const std::string name = key_text(code);
    ASSERT_FALSE(name.empty()) << c;
    EXPECT_NE(name.back(), ' ') << c;
    EXPECT_EQ(key_of_text(name), code) << name;
    std::string upper = name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (name.size() > 1) {
      EXPECT_EQ(key_of_text(upper), code) << name;
    }
    constexpr char hex[] = "0123456789abcdef";
    EXPECT_EQ(key_of_text(std::string{hex[c >> 4], hex[c & 0x0F]} + " HEX"), code) << c;
  }
  // The two names of the table that are no readable text.
  EXPECT_EQ(key_text(0x24), "$");
  EXPECT_EQ(key_text(0x27), "'");
  EXPECT_EQ(key_text(0x20), "Blank");
  EXPECT_EQ(key_text(0xF5), "S-Key 5");
  EXPECT_EQ(key_of_text("a"), 0x61);
  EXPECT_EQ(key_of_text("A"), 0x41);
  for (const char* bad : {"", " ", "Key", "F13", "4 Hex", "4G Hex", "Up ", "Hex"}) {
    EXPECT_EQ(key_of_text(bad), std::nullopt) << bad;
  }
}

TEST(KeyNameText, StringsOfKeysAreTheirNamesBetweenBlanks) {
  const std::vector<std::uint8_t> codes = {0xA5, 0xB5, 0x41, 0x20, 0xED, 0x3A, 0x8F, 0x24};
  const std::string text = key_texts(codes);
  EXPECT_EQ(text, "Up Key 5 A Blank S-Key - : 8F Hex $");
  const KeysOfText read = keys_of_text(text);
  EXPECT_EQ(read.codes, codes);
  EXPECT_FALSE(read.unknown);
  EXPECT_EQ(keys_of_text("  up   key  5 ").codes, (std::vector<std::uint8_t>{0xA5, 0xB5}));
  EXPECT_TRUE(keys_of_text("").codes.empty());
  EXPECT_EQ(keys_of_text("Up Key").unknown, "Key");
  EXPECT_EQ(keys_of_text("Up frob Down").unknown, "frob");
}

}  // namespace
}  // namespace qv
