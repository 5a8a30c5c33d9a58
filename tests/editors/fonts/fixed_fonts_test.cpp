/*
 * Editing of the two fixed-size glyph tables is tested here: the 16 small hex digits of 5 bytes
 * each and the 15 special fonts of 9 bytes each. Keys flip pixels in a working copy, RETURN
 * finishes a glyph, and the table is replaced only after a question is answered with y. Expected
 * tables are built from the original image with single bits flipped and compared with the saved
 * QV.EXE, so a stray change elsewhere in the table also fails. Other checks read the screen and
 * the display memory at a mark.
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

// Digit d, row r lies at small_font + 5 * d + r, with the pixels in the low four bits; 0x08 is the
// leftmost one.
constexpr std::uint16_t small_font = 0x12B0;
// Font n starts at special_fonts + 9 * n. The first menu offers fonts 0 to 7 on F0 to F7, the
// second 8 to 14 on F0 to F6.
constexpr std::uint16_t special_fonts = 0x1493;

const char* const first_menu =
    "F0   BLANK Display Font\nF1   BLANK No Display Font\nF2   New Line Display Font\n"
    "F3   New Line No Display Font\nF4   TAB BLANK Display Font\nF5   TAB BLANK No DIsplay "
    "Font\nF6   TAB Display Font\nF7   TAB No Display Font\n\nRETURN  More";
const char* const second_menu =
    "F0   Separator Tab Stop Font\nF1   First Separator Font\nF2   Second Separator Font\n"
    "F3   Third Separator Font\nF4   End Of File Font\nF5   Separator Left Margin Font\n"
    "F6   Separator Right Margin Font\n\nRETURN  Return To Font Menu";

void returns(Scenario& s, int n) {
  for (int k = 0; k < n; ++k) s.key(key::ret);
}

TEST(SmallFont, SixteenReturnsChangeNothingAndAskNothing) {
  Scenario s;
  // The glyph checks below read display memory as it was at a mark, not only the text screen.
  s.device().keep_displays(true);
  // The editor opens on digit 0 and takes one RETURN per digit: 1 + 7 + 8 = 16 until the font menu
  // is back.
  s.start().key(key::f(4)).key(key::f(9)).mark("boxes").key(key::ret).mark("digit 1");
  returns(s, 7);
  s.mark("digit 8");
  returns(s, 8);
  s.mark("font menu").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& boxes = s.at("boxes");
  EXPECT_EQ(boxes.row_trimmed(1).substr(0, 16), "faaaac    faaaac");
  EXPECT_EQ(boxes.row_text(2).substr(0, 6), "` ^^ `");  // the delivered 0: 06 09 09 09 06
  EXPECT_EQ(boxes.row_text(3).substr(0, 6), "`^  ^`");
  // Boxes stand ten columns apart, eight to a row, so column 70 of the lower row belongs to the
  // last digit, F.
  EXPECT_EQ(boxes.row_text(10).substr(70, 6), "faaaac");
  EXPECT_EQ(boxes.cursor_row(), 2);
  EXPECT_EQ(boxes.cursor_column(), 2);
  const DisplayMemory& planes = s.display_at("boxes");
  // Beside the enlarged box the digit appears as a real glyph, with its four bits moved to the
  // high half: 0x06 is shown as 0x60.
  EXPECT_EQ(cell_glyph(planes, 7, 3), glyph_of({0x60, 0x90, 0x90, 0x90, 0x60}));
  EXPECT_EQ(cell_glyph(planes, 7, 13), glyph_of({0x40, 0xC0, 0x40, 0x40, 0xE0}));
  EXPECT_EQ(s.at("digit 1").cursor_column(), 12) << "RETURN moves to the next digit";
  EXPECT_EQ(s.at("digit 8").cursor_row(), 11);
  EXPECT_FALSE(contains(s.device().output_text(), "Small Font Table?"));
  EXPECT_EQ(s.text_at("font menu").substr(0, 29), "F0   Show Standard Font Table");
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(SmallFont, StoresEditsShiftedBackAndDropsStrayHighBits) {
  Scenario s;
  Bytes file = s.read_file("QV.EXE");
  // Offset 5 is 1 * 5 + 0. The patch goes into the file before start(), so the program loads the
  // odd value itself.
  file[at_edat(s, small_font + 5)] = 0x14;  // digit 1, row 0, with a stray high bit
  s.write_file("QV.EXE", file);
  s.start().key(key::f(4)).key(key::f(9));
  // Digit 0: flip (1,1), then break: uncounted, but the flip stays in the working copy.
  s.keys("x").ctrl_c();
  // Digit 1: Right three times to (1,4), then Right to (2,1); flip it.
  s.key(key::right).key(key::right).key(key::right).mark("row end").key(key::right);
  s.mark("next row").keys("x").key(key::ret);
  // Digits 2 to 15 are passed unchanged, 14 in all, to reach the question.
  returns(s, 14);
  s.mark("question").keys("y").mark("replaced");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("row end").cursor_row(), 2);
  EXPECT_EQ(s.at("row end").cursor_column(), 15);
  EXPECT_EQ(s.at("next row").cursor_row(), 3);
  EXPECT_EQ(s.at("next row").cursor_column(), 12);
  EXPECT_EQ(s.at("question").row_trimmed(24),
            "Do You Wish To Make These Changes To The Small Font Table? <Y,N>");
  EXPECT_EQ(s.at("replaced").row_trimmed(1), "Small Fonts Replaced");
  // The base is the original table, without the patched byte, so the value for digit 1, row 0 is
  // set outright below.
  Bytes expected = edat_run(s, s.original(), small_font, 80);
  // The flip in digit 0 is saved because digit 1 counted as a change and the table is stored as a
  // whole.
  expected[0] ^= 0x08;
  // 0x14 loses bit 0x10 when stored, though nobody edited that row.
  expected[5] = 0x04;
  // Digit 1, row 1 is byte 5 + 1, and its first column is bit 0x08.
  expected[6] ^= 0x08;
  EXPECT_EQ(edat_run(s, s.read_file("QV.EXE"), small_font, 80), expected);
}

TEST(SmallFont, AChangedDigitShowsInEveryHexGlyph) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(9));
  returns(s, 10);
  s.keys("x").key(key::ret);  // digit A, (1,1)
  returns(s, 5);
  s.keys("y").key(key::f(0)).mark("table").keys("x");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const Bytes small = edat_run(s, s.read_file("QV.EXE"), small_font, 80);
  EXPECT_TRUE(contains(s.text_at("table"), "Push Any Key To Continue"));
  // 0xAA: line 10, column 20; both digits are the changed A.
  const Glyph shown = cell_glyph(s.display_at("table"), 10, 20);
  // Digit A starts at byte 10 * 5 = 50. The first hex digit fills the high half from row 0 down;
  // the second lies in the low half and ends in row 8 with its last byte, 54.
  EXPECT_EQ(shown[0], small[50] << 4);
  EXPECT_EQ(shown[8], small[54]);
  EXPECT_EQ(small[50] & 0x08, 0x08 ^ (edat_run(s, s.original(), small_font, 80)[50] & 0x08));
}

TEST(SpecialFont, ReturnLeadsToTheSecondMenuAndItsFontsAreChanged) {
  Scenario s;
  s.start().key(key::f(4)).key(key::f(4)).mark("first menu").key(key::ret).mark("second menu");
  // F4 is the fifth entry of the second menu, font 8 + 4 = 12. The cursor starts on the top left
  // pixel, so x flips bit 0x80 of that font's first byte.
  s.key(key::f(4)).mark("edit").keys("x").key(key::ret).mark("question").keys("y");
  s.mark("second menu again").key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("first menu"), first_menu);
  EXPECT_EQ(s.text_at("second menu"), second_menu);
  const VirtualTerminal& edit = s.at("edit");
  EXPECT_EQ(edit.row_trimmed(1), "Changing End Of File Font");
  EXPECT_EQ(edit.row_text(3).substr(34, 10), "faaaaaaaac");
  EXPECT_EQ(edit.cursor_row(), 4);
  EXPECT_EQ(edit.cursor_column(), 36);
  EXPECT_EQ(s.at("question").row_trimmed(24), "Do You Wish To Make This Change? <Y,N>");
  EXPECT_EQ(s.text_at("second menu again"), second_menu);
  Bytes expected = edat_run(s, s.original(), special_fonts, 135);
  expected[12 * 9] ^= 0x80;  // special font 12 lies at 0x14FF
  EXPECT_EQ(edat_run(s, s.read_file("QV.EXE"), special_fonts, 135), expected);
}

TEST(SpecialFont, AnInvalidKeyInTheSecondMenuLeadsBackToTheFirst) {
  Scenario s;
  // The second menu ends at F6, which makes F7 the first key it does not know.
  s.start().key(key::f(4)).key(key::f(4)).key(key::ret).key(key::f(7)).mark("back to first");
  s.key(key::f(5)).mark("edit").keys("x").key(key::ret).keys("n").key(key::f(9));
  // RETURN leads from the first menu to the second and from there to the font menu, so leaving
  // takes more of them than from the font menu itself.
  s.mark("invalid in first").key(key::ret).key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("back to first").row_trimmed(1), " Invalid Key, Try Again");
  EXPECT_EQ(s.at("back to first").row_trimmed(3), "F0   BLANK Display Font");
  EXPECT_EQ(s.at("edit").row_trimmed(1), "Changing TAB BLANK No DIsplay Font");
  EXPECT_EQ(s.at("invalid in first").row_trimmed(1), " Invalid Key, Try Again");
  EXPECT_EQ(s.at("invalid in first").row_trimmed(3), "F0   BLANK Display Font");
  EXPECT_TRUE(contains(s.device().output_text(), "Change Aborted\r\n\n"));
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

}  // namespace
}  // namespace qv
