/*
 * Key scripts drive the grid that assigns a font number to each of the 256 attribute values, and
 * the tests compare both the drawn grid and the 256 bytes saved in QV.EXE. Selecting and changing
 * are separate steps: entries are first selected by mask or by number, and a font number is then
 * written to every selected entry. The selection outlives a change, and the standard font display
 * sets it as well, so the order of keys in a script decides which entries are altered.
 */
#include <gtest/gtest.h>

#include <string>

#include "editors/fonts/font_fixture.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"

namespace qv {
namespace {

using namespace test::fonts;
using test::Scenario;

// The table has one byte per attribute value, holding the font number 0 to 16.
constexpr std::uint16_t attribute_table = 0x0A80;
const std::string heading = "    0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15";

// The three characters of entry e in the grid: the selection marker and the font number.
std::string grid_cell(const VirtualTerminal& screen, int e) {
  // Sixteen entries share a row and each takes three columns. Entry 0x41 is row 4 + 4 = 8, column
  // 26 + 3 = 29. Screen rows count from 1, while positions within the row's text count from 0.
  return screen.row_text(4 + e / 16).substr(static_cast<std::size_t>(26 + 3 * (e % 16)), 3);
}

Bytes saved_table(const Scenario& s) {
  return edat_run(s, s.read_file("QV.EXE"), attribute_table, 256);
}

TEST(AttributeTable, GridShowsFontNumbersAndTheMarksOfTheLastFontDisplay) {
  Scenario s;
  // F0 shows the standard font table first, since that display leaves the marks this test looks
  // for; x answers its wait for a key before F10 opens the grid.
  s.start().key(key::f(4)).key(key::f(0)).keys("x").key(key::f(10)).mark("grid");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& grid = s.at("grid");
  EXPECT_EQ(grid.row_trimmed(2), std::string(24, ' ') + heading);
  // The letters f, a, c, e, d and the backquote are frame pieces, drawn in the graphics attribute
  // 'g'. Between the corners lie 16 * 3 = 48 cell columns and one blank, which makes 49.
  EXPECT_EQ(grid.row_trimmed(3), std::string(25, ' ') + "f" + std::string(49, 'a') + "c");
  EXPECT_EQ(grid.row_text(4).substr(0, 24), "F0   Select None        ");
  EXPECT_EQ(grid.row_text(4).substr(24, 2), " `");
  EXPECT_EQ(grid.row_text(4).substr(74, 2), " `");
  EXPECT_EQ(grid.row_trimmed(20), std::string(25, ' ') + "e" + std::string(49, 'a') + "d");
  EXPECT_EQ(grid.row_trimmed(21), std::string(24, ' ') + heading);
  EXPECT_EQ(grid.row_text(12).substr(0, 24), "RETURN Return To        ");
  EXPECT_EQ(grid.row_text(13).substr(0, 24), "       Font Menu        ");
  EXPECT_EQ(grid.row_attributes(3)[25], 'g');
  // The replaced codes of the standard table are the selection.
  for (const int e : {0x09, 0x0A, 0x0D, 0x08, 0x15, 0xD0, 0xA0, 0xAE, 0x95, 0xD5}) {
    // An 'h' in the graphics attribute marks a selected entry; the two columns after it hold the
    // font number, aligned right.
    EXPECT_EQ(grid_cell(grid, e), "h 0") << e;
    EXPECT_EQ(grid.row_attributes(4 + e / 16)[static_cast<std::size_t>(26 + 3 * (e % 16))], 'g');
  }
  EXPECT_EQ(grid_cell(grid, 0x41), "  0");
  EXPECT_EQ(grid.cursor_row(), 15);
  EXPECT_EQ(grid.cursor_column(), 1);
  EXPECT_TRUE(grid.cursor_visible());
}

TEST(AttributeTable, SelectByAttributeMaskThenChangeSelected) {
  Scenario s;
  // Attribute n sets bit n - 1, so 1 and 3 give 00000001 and then 00000101. The digits act at
  // once; RETURN is needed only to apply the mask.
  s.start().key(key::f(4)).key(key::f(10)).key(key::f(2)).mark("mask 0").keys("13");
  s.mark("mask 101").keys("1").mark("mask again").key(key::ret).mark("selected");
  s.key(key::f(6)).mark("font prompt").keys("16\r").mark("changed").key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("mask 0").row_text(15).substr(0, 24), "Attribute Mask: 00000000");
  EXPECT_EQ(s.at("mask 0").row_text(16).substr(0, 22), "Enter Attribute Number");
  EXPECT_EQ(s.at("mask 0").row_text(17).substr(0, 8), " (1-8): ");
  EXPECT_EQ(s.at("mask 101").row_text(15).substr(0, 24), "Attribute Mask: 00000101");
  EXPECT_EQ(s.at("mask again").row_text(15).substr(0, 24), "Attribute Mask: 00000101")
      << "a set bit stays set";
  // An entry matches when it has all bits of the mask: 5 is 101 and matches, 4 is 100 and lacks
  // bit 0.
  EXPECT_EQ(grid_cell(s.at("selected"), 5), "h 0");
  EXPECT_EQ(grid_cell(s.at("selected"), 4), "  0");
  EXPECT_EQ(s.at("font prompt").row_text(16).substr(0, 9), " (0-16): ");
  const VirtualTerminal& changed = s.at("changed");
  // The marker is still there after the change, so a further F6 would work on the same entries.
  EXPECT_EQ(grid_cell(changed, 7), "h16");
  EXPECT_EQ(grid_cell(changed, 255), "h16");
  EXPECT_EQ(grid_cell(changed, 6), "  0");
  Bytes expected(256, 0);
  int selected = 0;
  for (int e = 0; e < 256; ++e) {
    // Two bits are fixed and six are free, so 2^6 = 64 entries are expected to hold 16.
    if ((e & 5) == 5) {
      expected[static_cast<std::size_t>(e)] = 16;
      ++selected;
    }
  }
  EXPECT_EQ(selected, 64);
  EXPECT_EQ(saved_table(s), expected);
}

TEST(AttributeTable, EmptyMasksSelectOrDeselectEverything) {
  Scenario s;
  // An empty mask asks for no bits, so every entry matches it.
  s.start().key(key::f(4)).key(key::f(10)).key(key::f(2)).key(key::ret).mark("all");
  // F5 takes entry 7 out before font 3 is written, so it keeps 0. F3 with an empty mask then
  // clears the whole selection; without that step the later font 5 would reach more than entry
  // 200.
  s.key(key::f(5)).keys("7\r").key(key::f(6)).keys("3\r").key(key::f(3)).key(key::ret);
  s.key(key::f(4)).keys("200\r").key(key::f(6)).keys("5\r").key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& all = s.at("all");
  EXPECT_EQ(grid_cell(all, 0), "h 0");
  EXPECT_EQ(grid_cell(all, 255), "h 0");
  Bytes expected(256, 3);
  expected[7] = 0;
  expected[200] = 5;
  EXPECT_EQ(saved_table(s), expected);
}

TEST(AttributeTable, BadInputGivesTheInvalidKeyMessageAndChangesNothing) {
  // The values on either side of 1-8 and a letter are refused without RETURN.
  for (const char* keys : {"9", "0", "x"}) {
    Scenario s;
    s.start().key(key::f(4)).key(key::f(10)).key(key::f(2)).keys(keys).mark("refused");
    s.key(key::ret).key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal);
    EXPECT_EQ(s.at("refused").row_trimmed(1), " Invalid Key, Try Again") << keys;
    // Entry 0 separates a dropped mask from an applied one: the mask is still empty here, and
    // applying it would select this entry too.
    EXPECT_EQ(grid_cell(s.at("refused"), 0), "  0") << keys;
  }
  Scenario s;
  // 256 and 17 are the first values past the last entry, 255, and the last font, 16.
  s.start().key(key::f(4)).key(key::f(10)).key(key::f(4)).keys("256\r").mark("entry refused");
  s.key(key::f(6)).keys("17\r").mark("font refused").key(key::f(6)).keys("\r").mark("empty font");
  s.key(key::f(4)).keys("\r").mark("empty entry").key(key::f(9)).mark("F9 refused");
  // With nothing selected a change still counts as a change.
  s.key(key::f(6)).keys("2\r").key(key::ret).key(key::ret).key(key::ret).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("entry refused").row_trimmed(1), " Invalid Key, Try Again");
  EXPECT_EQ(s.at("font refused").row_trimmed(1), " Invalid Key, Try Again");
  // The blank row also shows that the message of the refused 17 before it is gone.
  EXPECT_EQ(s.at("empty font").row_trimmed(1), "") << "an empty entry is ignored";
  EXPECT_EQ(s.at("empty entry").row_trimmed(1), "");
  EXPECT_EQ(s.at("F9 refused").row_trimmed(1), " Invalid Key, Try Again");
  EXPECT_TRUE(contains(s.device().output_text(), "Exit Without Saving Any Changes?"));
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

}  // namespace
}  // namespace qv
