/*
 * Plays scripted keys into the font editor, then checks the screens kept at the marks and the
 * bytes of the font areas in QV.EXE. Each test queues its keys and marks on a Scenario, calls
 * run(), and reads at() or the saved file after that. Standard replacements lie between an opening
 * and a closing 0; an auxiliary buffer is its number, a count and its records, with 0xFF behind
 * the last buffer. In both, a record is ten bytes, the character code and nine glyph rows, and the
 * expected areas are put together from such records.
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

Bytes standard_list(const Scenario& s, const Bytes& file) {
  return area_of(s, file, edat::Area::font_replacements);
}

// The list with a record added before its closing 0.
Bytes appended(Bytes list, const Bytes& r) {
  // end() - 1 is the closing 0, so the list must not be empty: {0, 0} becomes 0, the ten record
  // bytes, 0.
  list.insert(list.end() - 1, r.begin(), r.end());
  return list;
}

Glyph flipped_first_pixel(Glyph g) {
  // 0x80 is the leftmost pixel of the top row, where the edit cursor starts, so this is the effect
  // of a single x: 0x60 becomes 0xE0, and a pixel already set is cleared.
  g[0] ^= 0x80;
  return g;
}

// Two digits four pixels wide stand diagonally: the 0 in the left half of rows 1 to 5, the 1 in
// the right half of rows 5 to 9. They share the fifth row, hence 0x60 | 0x04 = 0x64.
const Glyph hex_01 = {0x06 << 4, 0x09 << 4, 0x09 << 4, 0x09 << 4, 0x60 | 0x04,
                      0x0C,      0x04,      0x04,      0x0E};

TEST(StandardReplacement, AddsAGlyphEditedFromTheHexGlyph) {
  Scenario s;
  // Esc makes the prompt take the next two keys as the digits of a code; without it a key stands
  // for its own character, as A does in the next test.
  s.start().key(key::f(4)).key(key::f(1)).mark("code prompt").key(key::esc).keys("01");
  s.mark("edit").keys("x").key(key::ret).mark("add question").keys("y").mark("added");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("code prompt").row_trimmed(1),
            "Enter The Key Corresponding To The Character You Wish To Change:");
  const VirtualTerminal& edit = s.at("edit");
  // The boxes are ten columns wide and start 15 apart, at offsets 4, 19, 34 and 49. Code 01 shows
  // no RAM font glyph and no replacement, so the two middle places stay blank.
  EXPECT_EQ(edit.row_trimmed(1), "    faaaaaaaac                                   faaaaaaaac");
  EXPECT_EQ(edit.row_text(2).substr(4, 10), "` ^^     `");
  EXPECT_EQ(edit.row_text(2).substr(49, 10), "` ^^     `") << "the edit starts from the hex glyph";
  EXPECT_EQ(edit.row_trimmed(14), "     Hex Font       RAM Font      Replacement     New Font");
  EXPECT_EQ(edit.row_trimmed(19), "Use the ARROW keys to move the cursor within the box.");
  EXPECT_EQ(edit.cursor_row(), 2);
  // Cursor positions count from 1 and substr offsets from 0: the border at offset 49 is column 50,
  // so column 51 is the first pixel.
  EXPECT_EQ(edit.cursor_column(), 51);
  EXPECT_EQ(s.at("add question").row_trimmed(24),
            "Do You Wish To Add This To The Replacement Fonts? <Y,N>");
  EXPECT_EQ(s.at("added").row_trimmed(1), "Replacement Font Added");
  EXPECT_EQ(standard_list(s, s.read_file("QV.EXE")),
            appended(standard_list(s, s.original()), record(0x01, flipped_first_pixel(hex_01))));
}

TEST(StandardReplacement, PrintableCodesStartFromTheScreenFont) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(1)).keys("A").mark("edit").keys("x").mark("flipped");
  s.key(key::ret).keys("y");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& edit = s.at("edit");
  EXPECT_EQ(edit.row_text(1).substr(19, 10), "faaaaaaaac");
  // Each box has the glyph at actual size under its middle.
  const DisplayMemory& planes = s.display_at("edit");
  EXPECT_EQ(cell_glyph(planes, 11, 20 + 4), ram_font_glyph('A'));
  // The fourth box starts two steps of 15 after the second, hence 50 after 20; before the x its
  // glyph equals the RAM font's.
  EXPECT_EQ(cell_glyph(planes, 11, 50 + 4), ram_font_glyph('A'));
  EXPECT_EQ(cell_glyph(s.display_at("flipped"), 11, 54), flipped_first_pixel(ram_font_glyph('A')));
  EXPECT_EQ(standard_list(s, s.read_file("QV.EXE")),
            appended(standard_list(s, s.original()),
                     record(0x41, flipped_first_pixel(ram_font_glyph('A')))));
}

TEST(StandardReplacement, DeletesOrChangesAnExistingReplacement) {
  // Read from a Scenario that is not run, so both blocks compare with the delivered list; each
  // block starts its own Scenario, so the change still finds the TAB record.
  const Bytes original = [] {
    Scenario s;
    return standard_list(s, s.original());
  }();
  Glyph tab{};
  std::copy_n(original.begin() + 2, 9, tab.begin());  // the first record is the TAB's
  {
    Scenario s;
    s.start().key(key::f(4)).key(key::f(1)).key(0x09).mark("delete question").keys("y");
    s.mark("deleted");
    save_and_leave(s);
    EXPECT_EQ(s.run(), exit_status::normal);
    EXPECT_EQ(s.at("delete question").row_trimmed(18),
              "This Is A Replacement Font, Do You Wish To Delete It? <Y,N>");
    EXPECT_EQ(s.at("deleted").row_trimmed(1), "Replacement Font Deleted");
    Bytes expected = original;
    // Index 0 is the opening 0, so the first record fills indexes 1 to 10.
    expected.erase(expected.begin() + 1, expected.begin() + 11);
    EXPECT_EQ(standard_list(s, s.read_file("QV.EXE")), expected);
  }
  {
    Scenario s;
    s.start().key(key::f(4)).key(key::f(1)).key(0x09).keys("n").mark("edit").keys("x");
    s.key(key::ret).mark("change question").keys("y").mark("changed");
    save_and_leave(s);
    EXPECT_EQ(s.run(), exit_status::normal);
    // Offset 34 is the replacement and 49 the new font: where a replacement exists, the edit
    // starts from it.
    EXPECT_EQ(s.at("edit").row_text(2).substr(34, 10), s.at("edit").row_text(2).substr(49, 10));
    EXPECT_EQ(s.at("edit").row_trimmed(18), "") << "the declined question is erased";
    EXPECT_EQ(s.at("change question").row_trimmed(24),
              "Do You Wish To Change Replacement Font? <Y,N>");
    EXPECT_EQ(s.at("changed").row_trimmed(1), "Replacement Font Changed");
    Bytes expected = original;
    // Index 1 is the record's code and index 2 its top glyph row; a change leaves the record in
    // its place.
    expected[2] ^= 0x80;
    EXPECT_EQ(standard_list(s, s.read_file("QV.EXE")), expected);
  }
}

TEST(StandardReplacement, AddingToAnEmptyListGivesTwelveBytes) {
  Scenario s;
  // An empty list still has both its zeros, and the new record goes between them: 1 + 10 + 1 = 12
  // bytes.
  set_area(s, edat::Area::font_replacements, {0, 0});
  s.start().key(key::f(4)).key(key::f(1)).keys("A").keys("x").key(key::ret).keys("y");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  Bytes expected{0};
  const Bytes r = record(0x41, flipped_first_pixel(ram_font_glyph('A')));
  expected.insert(expected.end(), r.begin(), r.end());
  expected.push_back(0);
  EXPECT_EQ(standard_list(s, s.read_file("QV.EXE")), expected);
}

TEST(StandardReplacement, RefusesCodeZeroAtThePrompt) {
  Scenario s;
  // In the standard list a record with code 0 would read as the closing 0, so the refusal comes
  // right after the digits, with no edit.
  s.start().key(key::f(4)).key(key::f(1)).key(key::esc).keys("00").mark("refused");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Character 00 Cannot Have A Replacement Font");
  EXPECT_EQ(s.at("refused").row_attributes(1)[0], 'r');
  EXPECT_EQ(s.at("refused").row_trimmed(3).substr(0, 29), "F0   Show Standard Font Table");
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(AuxiliaryReplacement, NewBufferAtTheEndThenRecordsInFront) {
  Scenario s;
  // Buffer 5 exists, empty, before buffer 3 is used, so the result tells whether a new buffer goes
  // last or is sorted by number.
  set_area(s, edat::Area::auxiliary_fonts, {5, 0, 0xFF});
  s.start().key(key::f(4)).key(key::f(6)).keys("3\r").keys("A").mark("edit").keys("x");
  s.key(key::ret).keys("y").mark("added");
  s.key(key::f(6)).keys("3\r").keys("B").keys("x").key(key::ret).keys("y").mark("added again");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& edit = s.at("edit");
  EXPECT_EQ(edit.row_trimmed(14).substr(35), "Standard         Buffer");
  EXPECT_EQ(edit.row_trimmed(15),
            "     Hex Font       RAM Font      Replacement    Replacement      New Font");
  EXPECT_EQ(edit.cursor_row(), 2);
  // The buffer's own replacement adds a fifth box, which moves the new font 15 columns to the
  // right, from 51 to 66.
  EXPECT_EQ(edit.cursor_column(), 66);
  EXPECT_EQ(s.at("added").row_trimmed(1), "Replacement Font Added");
  EXPECT_EQ(s.at("added again").row_trimmed(1), "Replacement Font Added");
  Bytes expected{5, 0, 3, 2};
  // B was added second but stands first, since a new record goes directly behind the count.
  for (const char c : {'B', 'A'}) {
    const Bytes r = record(static_cast<std::uint8_t>(c),
                           flipped_first_pixel(ram_font_glyph(static_cast<std::uint8_t>(c))));
    expected.insert(expected.end(), r.begin(), r.end());
  }
  expected.push_back(0xFF);
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), expected);
}

TEST(AuxiliaryReplacement, DeletingTheLastRecordLeavesAnEmptyBuffer) {
  Scenario s;
  Bytes buffers{3, 1};
  const Bytes r = record(0x09, glyph_of({1, 2, 3}));
  buffers.insert(buffers.end(), r.begin(), r.end());
  buffers.push_back(0xFF);
  set_area(s, edat::Area::auxiliary_fonts, buffers);
  s.start().key(key::f(4)).key(key::f(6)).keys("3\r").key(0x09).mark("delete question");
  s.keys("y").mark("deleted").key(key::f(5)).keys("3\r").mark("buffer table").keys("x");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  // The standard TAB replacement is shown beside the buffer's, but only the buffer's is offered.
  const VirtualTerminal& asked = s.at("delete question");
  EXPECT_EQ(asked.row_text(1).substr(34, 10), "faaaaaaaac");
  EXPECT_EQ(asked.row_text(1).substr(49, 10), "faaaaaaaac");
  // Screen row 4 is the third glyph row, whose value 3 is 00000011: six blanks and two set pixels.
  EXPECT_EQ(asked.row_text(4).substr(49, 10), "`      ^^`");
  EXPECT_EQ(asked.row_trimmed(18), "This Is A Replacement Font, Do You Wish To Delete It? <Y,N>");
  EXPECT_EQ(s.at("deleted").row_trimmed(1), "Replacement Font Deleted");
  EXPECT_EQ(s.at("buffer table").row_trimmed(17),
            "0 Replacement Fonts Found In Font Buffer Number 3");
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), (Bytes{3, 0, 0xFF}));
}

// A buffer's count is one byte: a 256th record is refused, a change of a held one still works.
TEST(AuxiliaryReplacement, AFullBufferTakesNoNewRecord) {
  demo::Options room;
  room.edat_index = 6000;
  Scenario s(room);
  Bytes buffers{4, 255};
  // The codes run from 1 to 255, so 00, typed below, is the one character that would need a 256th
  // record.
  for (int k = 0; k < 255; ++k) {
    const Bytes r = record(static_cast<std::uint8_t>(k + 1), Glyph{});
    buffers.insert(buffers.end(), r.begin(), r.end());
  }
  buffers.push_back(0xFF);
  set_area(s, edat::Area::auxiliary_fonts, buffers);
  const Bytes before = s.read_file("QV.EXE");
  s.start().key(key::f(4)).key(key::f(6)).keys("4\r").key(key::esc).keys("00");
  s.keys("x").key(key::ret).keys("y").mark("refused");
  // A is already held, so its deletion is offered first and declined with n; the change then needs
  // no new record.
  s.key(key::f(6)).keys("4\r").keys("A").keys("n").keys("x").key(key::ret).keys("y");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Font Buffer Is Full, It Holds At Most 255 Fonts");
  EXPECT_EQ(s.at("refused").row_attributes(1)[0], 'r');
  Bytes expected = buffers;
  // Codes start at 1, so 0x41 has index 0x40: byte 2 + 640 = 642 is its code and 643 its top glyph
  // row, which was 0 before the flip.
  expected[2 + 10 * 0x40 + 1] = 0x80;  // 'A' is the 65th record
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), expected);
}

// A buffer record does not end its buffer, so character 0 may have one.
TEST(AuxiliaryReplacement, CodeZeroIsHeld) {
  Scenario s;
  s.start().key(key::f(4)).key(key::f(6)).keys("3\r").key(key::esc).keys("00");
  s.keys("x").key(key::ret).keys("y");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  // The two digits overlap in the fifth row as in hex_01: 0x60 | 0x06 = 0x66.
  Glyph hex_00{0x60, 0x90, 0x90, 0x90, 0x66, 0x09, 0x09, 0x09, 0x06};
  Bytes expected{3, 1};
  const Bytes r = record(0x00, flipped_first_pixel(hex_00));
  expected.insert(expected.end(), r.begin(), r.end());
  expected.push_back(0xFF);
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), expected);
}

TEST(AuxiliaryReplacement, RefusesBadBufferNumbers) {
  for (const char* entry : {"0\r", "17\r", "\r"}) {
    Scenario s;
    s.start().key(key::f(4)).key(key::f(6)).keys(entry).mark("refused");
    s.key(key::ret).key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal);
    EXPECT_EQ(s.at("refused").row_trimmed(1), "Invalid Value") << entry;
    EXPECT_EQ(s.read_file("QV.EXE"), s.original());
  }
}

}  // namespace
}  // namespace qv
