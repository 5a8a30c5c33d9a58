/*
 * Checks single bytes, words and short records of the demo image against literal values, addressed
 * by offset. The tests share no state: each one builds its own DemoImage, so they can run alone or
 * in a different order. Only the last test also takes an area by name.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "demo_exe/demo_image.h"

namespace qv {
namespace {

TEST(DemoExeFixedFields, NumericParametersAtTheEdgesOfTheirPages) {
  const test::DemoImage image;
  struct Field {
    std::size_t offset;
    std::uint8_t value;
  };
  // First and last field of each character and byte page.
  for (const Field& field : {Field{0x84, 0x15},
                             {0x8D, 0x5E},
                             {0x8E, 0x23},
                             {0x93, 0xD0},
                             {0x94, 0},
                             {0x9D, 30},
                             {0x9E, 0},
                             {0x9F, 0x1A},
                             {0xA7, 0x3F},
                             {0xA8, 1},
                             {0xAF, 79},
                             {0xB0, 255},
                             {0xB7, 170}}) {
    EXPECT_EQ(image.byte(field.offset), field.value) << std::hex << field.offset;
  }
  struct Word {
    std::size_t offset;
    std::uint16_t value;
  };
  for (const Word& field : {Word{0x10, 0},
                            {0x14, 75},
                            {0x20, 4000},
                            {0x22, 5000},
                            {0x2E, 5000},
                            {0x34, 250},
                            {0x36, 0}}) {
    // EXPECT, not ASSERT, lets the loop go on after a wrong word, and the hex offset in the
    // message tells which entry failed.
    EXPECT_EQ(image.word(field.offset), field.value) << std::hex << field.offset;
  }
}

TEST(DemoExeFixedFields, MainScreenLayoutRecord) {
  const test::DemoImage image;
  EXPECT_EQ(image.bytes(0x3EA, 10), (std::vector<std::uint8_t>{0x03, 0x03, 0x90, 0x09, 0x87, 0x63,
                                                               0x6C, 0x75, 0x7E, 0xFF}));
  // Every line code of the five layouts is a screen line or "not shown".
  for (std::size_t layout = 0; layout < 5; ++layout) {
    for (std::size_t field : {2, 4, 5, 6, 7, 8, 9}) {
      const std::uint8_t code = image.byte(0x3EA + 10 * layout + field);
      // The codes step by 9 up to 216 = 9 * 24, so 25 lines can be named: 0x63 is 99 = 9 * 11, for
      // example. Fields 0, 1 and 3 are left out of this check.
      EXPECT_TRUE(code == 0xFF || (code % 9 == 0 && code <= 216)) << layout << "/" << field;
    }
  }
}

TEST(DemoExeFixedFields, RestrictedColoursKeepTheirRule) {
  // Display, status and command colours have a background made of the foreground's parts.
  const test::DemoImage image;
  for (std::size_t set : {0x7C, 0x10E}) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint8_t pair = image.byte(set + k);
      const int foreground = pair & 7, background = pair >> 4 & 7;
      EXPECT_NE(foreground, 0);
      // No background bit may be missing from the foreground. Foreground 3 with background 1 gives
      // 1 & ~3 = 0 and passes; background 5 leaves 4 and fails.
      EXPECT_EQ(background & ~foreground, 0) << std::hex << set + k;
    }
  }
}

TEST(DemoExeFixedFields, PathsEndWithZeroAndLineFeed) {
  const test::DemoImage image;
  for (std::size_t offset : {0x2F6, 0x33B}) {
    const std::vector<std::uint8_t> field = image.bytes(offset, 66);
    std::size_t length = 0;
    while (length < 64 && field[length] != 0) ++length;
    // The search stops at index 64 at the latest, so length + 1 is at most 65, the last of the 66
    // bytes read.
    EXPECT_EQ(field[length], 0) << std::hex << offset;
    EXPECT_EQ(field[length + 1], 0x0A) << std::hex << offset;
  }
}

TEST(DemoExeFixedFields, NoInternalAutoexec) {
  const test::DemoImage image;
  const auto area = image.area(edat::Area::autoexec);
  // Comparing whole vectors fixes the length too: a 53rd byte fails even if it is zero.
  EXPECT_EQ(std::vector<std::uint8_t>(area.begin(), area.end()), std::vector<std::uint8_t>(52, 0));
  EXPECT_EQ(image.byte(0xCDB), 0);
}

}  // namespace
}  // namespace qv
