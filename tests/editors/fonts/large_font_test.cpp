/*
 * Drives the large font editor through the font menu and checks both the screen and the bytes
 * saved to QV.EXE. The tests plant a list where they need one, script the keys with marks between
 * them, and after run() compare the marked screens and then the file. Adding, changing and
 * deleting end with save_and_leave(), because the edits are looked for in the file; the last test
 * leaves without saving and expects the file untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/fonts/font_fixture.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"

namespace qv {
namespace {

using namespace test::fonts;
using test::Scenario;

// The 16 rows between the first and the last stay blank. Giving the two ends different values
// makes a shifted or shortened record show up in a comparison.
Bytes large_record(std::uint8_t code, std::uint8_t first_row, std::uint8_t last_row) {
  Bytes r(19, 0);
  r[0] = code;
  r[1] = first_row;
  r[18] = last_row;
  return r;
}

TEST(LargeFont, AddsANewFontDrawnInTheLargeBox) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(8)).mark("code prompt").keys("A").mark("box");
  // (1,1) on; Left twice wraps to (18,8); on; Right from there wraps back to (1,1).
  s.keys("x").mark("flipped").key(key::left).key(key::left).mark("wrapped");
  s.keys("x").mark("second flip").key(key::ret).mark("add question").keys("y").mark("added");
  s.key(key::f(3)).mark("large codes");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("code prompt").row_trimmed(1), "Enter Character of Large Font You Wish To Change");
  EXPECT_EQ(s.at("code prompt").row_trimmed(4),
            "Push ESC Followed By Two Hex Digits To Enter Special "
            "Values.");
  const VirtualTerminal& box = s.at("box");
  EXPECT_EQ(box.row_trimmed(1), "         faaaaaaaac");
  // Screen rows 2 to 19 are glyph rows 1 to 18. The ten characters are two borders around eight
  // pixels, so pixel (1,1) is at screen row 2, column 11.
  for (int row = 2; row <= 19; ++row) EXPECT_EQ(box.row_text(row).substr(9, 10), "`        `");
  EXPECT_EQ(box.row_trimmed(20), "         eaaaaaaaad");
  EXPECT_EQ(box.row_attributes(1).substr(9, 10), std::string(10, 'g'));
  EXPECT_EQ(box.row_text(11).substr(32),
            "Use the ARROW keys to move the cursor" + std::string(11, ' '));
  EXPECT_EQ(box.row_trimmed(12).substr(32), std::string(8, ' ') + "within the box.");
  EXPECT_EQ(box.row_trimmed(13).substr(32), "Push RETURN when done editing the font.");
  EXPECT_EQ(box.cursor_row(), 2);
  EXPECT_EQ(box.cursor_column(), 11);
  EXPECT_TRUE(box.cursor_visible());
  // After the first flip: the pixel shows in the box and in the actual-size halves below it.
  const VirtualTerminal& flipped = s.at("flipped");
  EXPECT_EQ(flipped.row_text(2).substr(9, 10), "`^       `");
  // A flip also moves the cursor one pixel on, here from column 11 to 12. That is why the first
  // Left only returns to (1,1) and the second one wraps.
  EXPECT_EQ(flipped.cursor_column(), 12);
  const DisplayMemory& planes = s.display_at("flipped");
  // The 18 rows are drawn as two cells of nine, one above the other. The leftmost pixel is the
  // high bit, so (1,1) gives 0x80 in the first row of the upper cell.
  EXPECT_EQ(cell_glyph(planes, 20, 14), glyph_of({0x80}));
  EXPECT_EQ(cell_glyph(planes, 21, 14), Glyph{});
  EXPECT_EQ(s.at("wrapped").cursor_row(), 19);
  EXPECT_EQ(s.at("wrapped").cursor_column(), 18);
  EXPECT_EQ(s.at("second flip").row_text(19).substr(9, 10), "`       ^`");
  // The flip's own step wraps from the last pixel to the first; no arrow key is sent after it.
  EXPECT_EQ(s.at("second flip").cursor_row(), 2);
  EXPECT_EQ(s.at("second flip").cursor_column(), 11);
  // Glyph row 18 is the ninth row of the lower cell, and pixel column 8 is the lowest bit.
  EXPECT_EQ(cell_glyph(s.display_at("second flip"), 21, 14), glyph_of({0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(s.at("add question").row_trimmed(24),
            "Do You Wish To Add This To The Replacement Fonts? <Y,N>");
  EXPECT_EQ(s.at("added").row_trimmed(1), "Replacement Font Added");
  EXPECT_EQ(s.at("large codes").row_trimmed(1), "1 Large Fonts Found");
  EXPECT_EQ(s.at("large codes").row_trimmed(5), "A");
  const Bytes saved = s.read_file("QV.EXE");
  Bytes expected = large_record(0x41, 0x80, 0x01);
  expected.push_back(0);
  EXPECT_EQ(area_of(s, saved, edat::Area::large_fonts), expected);
  // The large font area has grown by a 19-byte record, and the auxiliary area must still hold
  // nothing but its closing byte.
  EXPECT_EQ(area_of(s, saved, edat::Area::auxiliary_fonts), Bytes{0xFF});
}

TEST(LargeFont, DecliningDeleteEditsTheExistingGlyphAndAsksToChange) {
  Scenario s;
  // Unlike rows at both ends show that the editor loads the whole stored glyph: 0xF0 fills the
  // left half of the top row, 0x0F the right half of the bottom row.
  Bytes list = large_record(0x41, 0xF0, 0x0F);
  const Bytes b = large_record(0x42, 0x11, 0x22);
  list.insert(list.end(), b.begin(), b.end());
  list.push_back(0);
  set_area(s, edat::Area::large_fonts, list);
  s.start().key(key::f(4)).key(key::f(8)).keys("A").mark("delete question").keys("n");
  s.mark("existing glyph")
      .keys("x")
      .key(key::ret)
      .mark("change question")
      .keys("y")
      .mark("changed");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("delete question").row_trimmed(7),
            "This Is Already A Large Font, Do You Wish To Delete It? <Y,N>");
  EXPECT_EQ(s.at("existing glyph").row_text(2).substr(9, 10), "`^^^^    `");
  EXPECT_EQ(s.at("existing glyph").row_text(19).substr(9, 10), "`    ^^^^`");
  EXPECT_EQ(s.at("change question").row_trimmed(24),
            "Do You Wish To Change Replacement Font? <Y,N>");
  EXPECT_EQ(s.at("changed").row_trimmed(1), "Replacement Font Changed");
  // The x flipped pixel (1,1): 0xF0 ^ 0x80 = 0x70. The record is changed in place, so the list
  // keeps its length and the second record its bytes.
  Bytes expected = large_record(0x41, 0x70, 0x0F);
  expected.insert(expected.end(), b.begin(), b.end());
  expected.push_back(0);
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::large_fonts), expected);
}

TEST(LargeFont, DeleteShortensTheListByOneRecordOnly) {
  Scenario s;
  Bytes list = large_record(0x41, 0xF0, 0x0F);
  const Bytes b = large_record(0x42, 0x11, 0x22);
  list.insert(list.end(), b.begin(), b.end());
  list.push_back(0);
  set_area(s, edat::Area::large_fonts, list);
  // Taken after the list is planted, so the comparison below shows only what the deletion did.
  const Bytes before = s.read_file("QV.EXE");
  s.start().key(key::f(4)).key(key::f(8)).keys("A").keys("y").mark("deleted");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("deleted").row_trimmed(1), "Large Font Deleted");
  const Bytes saved = s.read_file("QV.EXE");
  // The second record moves up to the front and the closing 0 follows it: 39 bytes become 20.
  Bytes expected = b;
  expected.push_back(0);
  EXPECT_EQ(area_of(s, saved, edat::Area::large_fonts), expected);
  // A shorter list may move the start of other areas, so they are compared by content and not by
  // file position.
  for (const auto area : {edat::Area::font_replacements, edat::Area::auxiliary_fonts,
                          edat::Area::commands, edat::Area::status_commands}) {
    EXPECT_EQ(area_of(s, saved, area), area_of(s, before, area));
  }
}

// Nothing is written: no change, a break, a declined question, code 0.
TEST(LargeFont, LeavesTheListAloneWhenNothingIsConfirmed) {
  struct Case {
    const char* name;
    // These keys are sent at the editor's code prompt, once F8 has been pressed.
    std::function<void(Scenario&)> keys;
    std::string shown;  // on the screen after the editor returned
  };
  // In the break during the edit, the two x keys flip (1,1) and (1,2), not one pixel twice, since
  // each flip steps on; the glyph really differs when the break discards it. Code 0 is refused
  // because a 0 in place of a code ends the list.
  const std::vector<Case> cases = {
      {"unchanged", [](Scenario& s) { s.keys("A").key(key::ret); }, "F0   Show Standard"},
      {"break in the edit", [](Scenario& s) { s.keys("Axx").ctrl_c(); }, "F0   Show Standard"},
      {"break at the code", [](Scenario& s) { s.device().ctrl_c(); }, "F0   Show Standard"},
      {"declined", [](Scenario& s) { s.keys("Ax").key(key::ret).keys("n"); }, "Change Aborted"},
      {"code 0", [](Scenario& s) { s.key(key::esc).keys("00"); },
       "Character 00 Cannot Have A Large Font"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.start().key(key::f(4)).key(key::f(8));
    c.keys(s);
    // One RETURN leaves the font menu and the next ends the program, with no save in between.
    s.mark("returned").key(key::ret).key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal) << c.name;
    EXPECT_TRUE(contains(s.text_at("returned"), c.shown)) << c.name;
    EXPECT_EQ(s.read_file("QV.EXE"), s.original()) << c.name;
    // The question about unsaved changes must not appear either: a cancelled edit may not count as
    // a change in memory, which the file comparison alone would not reveal.
    EXPECT_FALSE(contains(s.device().output_text(), "Exit Without Saving")) << c.name;
  }
}

}  // namespace
}  // namespace qv
