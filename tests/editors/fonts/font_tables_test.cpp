/*
 * Checks what the font menu's tables draw and how the list searches behave on short or damaged
 * areas. The screen tests script keys and marks first, call run(), and then compare the text and
 * display planes kept at the marks, so a mark has to sit between the key that draws a screen and
 * the key that leaves it. For the standard table the expected glyphs come from the RAM font or are
 * rebuilt from the file's own EDAT bytes. The last test runs no program and calls the search
 * functions directly on hand-made byte lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "editors/fonts/font_fixture.h"
#include "editors/fonts/font_layout.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_texts.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"

namespace qv {
namespace {

using namespace test::fonts;
using qv::fonts::find_buffer_record;
using qv::fonts::find_font_buffer;
using qv::fonts::find_large_font;
using qv::fonts::find_replacement;
using test::Scenario;

// Compared with the whole screen text, so the column spacing and the blank line count too. A
// second match after the table shows that one key led back to the menu.
const char* const font_menu_screen =
    "F0   Show Standard Font Table         F5   Show Auxiliary Font Table\n"
    "F1   Change Individual Standard Font  F6   Change Individual Auxiliary Font\n"
    "F2   Change Standard Font From File   F7   Change Auxiliary Font From File\n"
    "F3   Show Large Font Characters       F8   Change A Large Font\n"
    "F4   Change A Special Font            F9   Change Small Font Table\n"
    "F10  Change Font Attribute Table      F11  Save Or Restore Font Tables On Disk\n"
    "\n"
    "RETURN  Return To Main Menu";

// The hexadecimal glyph of a code from the small font bytes of a file.
Glyph hex_glyph(const Scenario& s, const Bytes& file, std::uint8_t code) {
  // Sixteen digits of five rows each make up the 80 bytes, so digit d starts at 5 * d and digit 15
  // ends at byte 79.
  const Bytes small = edat_run(s, file, 0x12B0, 80);
  const auto row = [&](int digit, int r) { return small[static_cast<std::size_t>(5 * digit + r)]; };
  const int high = code / 16;
  const int low = code % 16;
  Glyph g{};
  for (int r = 0; r < 4; ++r)
    g[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(row(high, r) << 4);
  // Two five-row digits need ten rows and a cell has nine, so the high digit's last row and the
  // low digit's first are merged. For 0x10 that is 0xE0 | 0x06 = 0xE6.
  g[4] = static_cast<std::uint8_t>(row(high, 4) << 4 | row(low, 0));
  // The low digit's row 0 is already used, so r - 4 picks its rows 1 to 4; unshifted, they stay in
  // the right half of the cell.
  for (int r = 5; r < 9; ++r) g[static_cast<std::size_t>(r)] = row(low, r - 4);
  return g;
}

// The offset is that of the record's code byte, and the nine rows follow it. The caller has to
// make sure that at + 9 still lies within the list.
Glyph record_glyph(const Bytes& list, std::size_t at) {
  Glyph g{};
  std::copy_n(list.begin() + static_cast<long>(at + 1), 9, g.begin());
  return g;
}

TEST(FontTable, StandardTableShowsScreenFontHexGlyphsAndMarkedReplacements) {
  Scenario s;
  s.device().keep_displays(true);
  s.start().key(key::f(4)).mark("font menu").key(key::f(0)).mark("table").keys("x").mark("back");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("font menu"), font_menu_screen);
  const DisplayMemory& shown = s.display_at("table");
  EXPECT_TRUE(shown.video_enabled());
  const Bytes list = area_of(s, s.original(), edat::Area::font_replacements);
  // One leading byte, 14 records of ten bytes and a closing byte: 1 + 140 + 1. The caret count
  // after the loop rests on the same 14.
  ASSERT_EQ(list.size(), 142u);
  int carets = 0;
  for (int code = 0; code < 256; ++code) {
    const std::size_t line = 2 * static_cast<std::size_t>(code / 32);
    const std::size_t column = 2 * static_cast<std::size_t>(code % 32);
    Glyph expected = code >= 0x20 && code <= 0x7E
                         ? ram_font_glyph(static_cast<std::uint8_t>(code))
                         : hex_glyph(s, s.original(), static_cast<std::uint8_t>(code));
    bool marked = false;
    // The strict bound keeps the closing byte from being taken for a code: the last record is at
    // 131, where 141 < 142 holds, and 141 itself fails.
    for (std::size_t at = 1; at + 10 < list.size(); at += 10) {
      if (list[at] == code) {
        expected = record_glyph(list, at);
        marked = true;
      }
    }
    EXPECT_EQ(cell_glyph(shown, line, column), expected) << "code " << code;
    // Equality fails both for a missing caret and for one under a code that has no replacement.
    EXPECT_EQ(caret_in(shown, line + 1, column), marked) << "code " << code;
    carets += marked ? 1 : 0;
  }
  EXPECT_EQ(carets, 14);
  // The delivered digits: 0x10 is a 1 over a 0 sharing row 4; 0xFF sits at line 14, column 62.
  EXPECT_EQ(cell_glyph(shown, 0, 32),
            glyph_of({0x40, 0xC0, 0x40, 0x40, 0xE6, 0x09, 0x09, 0x09, 0x06}));
  EXPECT_EQ(cell_glyph(shown, 14, 62), hex_glyph(s, s.original(), 0xFF));
  EXPECT_EQ(s.at("table").row_trimmed(19), "Push Any Key To Continue");
  EXPECT_EQ(s.at("table").cursor_row(), 19);
  EXPECT_EQ(s.text_at("back"), font_menu_screen);
}

TEST(FontTable, AuxiliaryTableShowsOnlyTheBufferMarked) {
  Scenario s;
  const Glyph a_glyph = glyph_of({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Glyph tab_glyph = glyph_of({9, 8, 7, 6, 5, 4, 3, 2, 1});
  // A buffer is its number, its record count and then its records; 0xFF in place of a number
  // closes the area.
  Bytes buffers{5, 0, 3, 2};  // an empty buffer 5 is stepped over
  for (const Bytes& r : {record(0x41, a_glyph), record(0x09, tab_glyph)}) {
    buffers.insert(buffers.end(), r.begin(), r.end());
  }
  buffers.push_back(0xFF);
  set_area(s, edat::Area::auxiliary_fonts, buffers);
  s.device().keep_displays(true);
  s.start().key(key::f(4)).key(key::f(5)).mark("prompt").keys("3\r").mark("buffer 3").keys("x");
  s.key(key::f(5)).keys("5\r").mark("buffer 5").keys("x");
  s.key(key::f(5)).keys("9\r").mark("buffer 9").keys("x");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("prompt").row_trimmed(11), "Enter Font Buffer Number (1-16):");
  const DisplayMemory& shown = s.display_at("buffer 3");
  EXPECT_EQ(cell_glyph(shown, 4, 2), a_glyph);
  EXPECT_TRUE(caret_in(shown, 5, 2));
  // TAB has a standard replacement as well, so this also shows that the buffer's glyph wins over
  // the standard one.
  EXPECT_EQ(cell_glyph(shown, 0, 18), tab_glyph);
  EXPECT_TRUE(caret_in(shown, 1, 18));
  // Standard replacements are shown but not marked.
  const Bytes list = area_of(s, s.original(), edat::Area::font_replacements);
  EXPECT_EQ(cell_glyph(shown, 0, 20), record_glyph(list, 11));  // 0x0A, the second record
  EXPECT_FALSE(caret_in(shown, 1, 20));
  EXPECT_EQ(s.at("buffer 3").row_trimmed(17), "2 Replacement Fonts Found In Font Buffer Number 3");
  EXPECT_EQ(s.at("buffer 3").row_trimmed(21), "Push Any Key To Continue");
  EXPECT_EQ(s.at("buffer 5").row_trimmed(17), "0 Replacement Fonts Found In Font Buffer Number 5");
  // There is no buffer 9 in the area; an absent buffer is reported just like the empty buffer 5.
  EXPECT_EQ(s.at("buffer 9").row_trimmed(17), "0 Replacement Fonts Found In Font Buffer Number 9");
  // This cell held a caret while buffer 3 was shown, so marks must not carry over into a later
  // table.
  EXPECT_FALSE(caret_in(s.display_at("buffer 9"), 5, 2));
}

TEST(FontTable, AuxiliaryTableRefusesBadBufferNumbers) {
  // The numbers just outside 1 to 16, an empty entry and one that is not a number, each in a
  // program run of its own.
  for (const char* entry : {"0\r", "17\r", "\r", "x\r"}) {
    Scenario s;
    s.start().key(key::f(4)).key(key::f(5)).keys(entry).mark("refused");
    s.key(key::ret).key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal);
    EXPECT_EQ(s.at("refused").row_trimmed(1), "Invalid Value") << entry;
    EXPECT_EQ(s.at("refused").row_attributes(1).substr(0, 13), std::string(13, 'r'));
    EXPECT_EQ(s.at("refused").row_trimmed(3),
              "F0   Show Standard Font Table         F5   Show "
              "Auxiliary Font Table");
    EXPECT_EQ(s.device().display().video_enabled(), false) << "nothing is shown";
  }
}

TEST(FontTable, LargeFontCodesAreListed) {
  Scenario s;
  s.start().key(key::f(4)).key(key::f(3)).mark("listed").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("listed").row_trimmed(1), "0 Large Fonts Found");
  EXPECT_EQ(s.at("listed").row_trimmed(8),
            "F0   Show Standard Font Table         F5   Show "
            "Auxiliary Font Table");

  Scenario t;
  Bytes large;
  // A large font record is a code and 18 rows. The list begins with a record at once and ends
  // where a code would be 0.
  for (const std::uint8_t code : {0x41, 0x07}) {
    large.push_back(code);
    large.insert(large.end(), 18, 0x3C);
  }
  large.push_back(0);
  set_area(t, edat::Area::large_fonts, large);
  t.start().key(key::f(4)).key(key::f(3)).mark("listed").key(key::ret).key(key::ret);
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(t.at("listed").row_trimmed(1), "2 Large Fonts Found");
  // 0x41 is listed as its character, the control code 0x07 as two hex digits.
  EXPECT_EQ(t.at("listed").row_trimmed(5), "A   07");
}

// Areas as a restored file may leave them: every walk stays inside its area.
TEST(FontLists, WalksStopAtTheAreaEnd) {
  using qv::fonts::ListPlace;
  // An empty list: nothing found, the place of the closing byte.
  const Bytes empty{0, 0};
  EXPECT_EQ(find_replacement(empty, 0x41).found, false);
  EXPECT_EQ(find_replacement(empty, 0x41).offset, 1u);
  const Bytes no_large{0};
  // Without a leading byte the closing 0 is already at offset 0, against 1 in a replacement list.
  EXPECT_EQ(find_large_font(no_large, 0x41).offset, 0u);
  // No closing 0, and a record cut short by the area's end: never found, never read beyond.
  Bytes open{0};
  const Bytes a = record(0x41, glyph_of({1}));
  open.insert(open.end(), a.begin(), a.end());
  open.insert(open.end(), {0x42, 1, 2, 3});
  EXPECT_TRUE(find_replacement(open, 0x41).found);
  EXPECT_FALSE(find_replacement(open, 0x42).found);
  // Record 0x41 fills bytes 1 to 10. The one at 11 would need bytes up to 20, but the list has 15,
  // so the walk stops at its start.
  EXPECT_EQ(find_replacement(open, 0x42).offset, 11u);
  EXPECT_EQ(find_replacement(Bytes{}, 0x41).offset, 0u);
  EXPECT_EQ(qv::fonts::replacement_codes(open), Bytes{0x41});
  // Buffers: an empty one is stepped over; a count beyond the area ends the walk.
  const Bytes buffers{5, 0, 3, 1, 0x41, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF};
  EXPECT_EQ(find_font_buffer(buffers, 3).offset, 2u);
  EXPECT_EQ(find_font_buffer(buffers, 5).records, 0u);
  EXPECT_EQ(find_font_buffer(buffers, 7).offset, 14u);
  EXPECT_EQ(find_buffer_record(buffers, 3, 0x41)->offset, 4u);
  // The buffer exists but the record does not: the result has a value, and its offset is just
  // behind the buffer's records, 2 + 2 + 10 = 14. When the buffer itself is absent, as in the next
  // check, there is no value at all.
  EXPECT_EQ(find_buffer_record(buffers, 3, 0x42)->offset, 14u);
  EXPECT_FALSE(find_buffer_record(buffers, 7, 0x41).has_value());
  const Bytes overlong{3, 200, 0x41, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x42, 1};
  EXPECT_EQ(find_font_buffer(overlong, 3).count, 200u);
  // count is the byte as stored, records is what fits: behind the two-byte header 12 bytes remain,
  // one whole record and two bytes over.
  EXPECT_EQ(find_font_buffer(overlong, 3).records, 1u);
  EXPECT_FALSE(find_buffer_record(overlong, 3, 0x42)->found);
  EXPECT_EQ(find_font_buffer(overlong, 4).found, false);
  // Stepping by the stored count would lead to 2 + 200 * 10 = 2002, far beyond the 14 bytes, so
  // the offset must be held within the area.
  EXPECT_LE(find_font_buffer(overlong, 4).offset, overlong.size());
  EXPECT_EQ(find_font_buffer(Bytes{3}, 3).found, false);
  EXPECT_EQ(find_font_buffer(Bytes{}, 3).offset, 0u);
}

}  // namespace
}  // namespace qv
