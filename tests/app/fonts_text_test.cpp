#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/config_text.h"
#include "editors/fonts/font_fields.h"
#include "image/area_table.h"
#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/image_fixture.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using test::contains;

// `rows` value lines of one glyph behind its code, each row the same art.
std::string rows(std::string_view code, std::string_view art, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "  |" + std::string(code) + " " + std::string(art) + "\n";
  return text;
}

std::string lines_with(std::string_view prefix, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += std::string(prefix) + line + "\n";
  return text;
}

// Leaving the font menu, saving, ending.
const std::string save_and_end = " RETURN F12 RETURN";

using FontsTextRoundTrip = test::TextRoundTrip;

// Each kind of font field, changed by the font editors' own actions: the diff shows the art
// lines that changed, and those fields, or the whole dump, applied to the original give the
// editor's bytes.
TEST_F(FontsTextRoundTrip, EachFontEditorsChangeIsItsDiff) {
  // F1, the tab's replacement: the delete question declined, pixel (1,1) flipped, changed.
  check_action("CR F4 F1 TAB n x RETURN y" + save_and_end,
               "[fonts]\n Font Replacements =\n-  |09 ........\n+  |09 #.......\n");
  // A replacement for code 01 added, from its hexadecimal glyph: the record comes last.
  check_action(
      "CR F4 F1 ESC 0 1 x RETURN y" + save_and_end,
      "[fonts]\n Font Replacements =\n" +
          lines_with("+  |01 ", {"###.....", "#..#....", "#..#....", "#..#....", ".##..#..",
                                 "....##..", ".....#..", ".....#..", "....###."}));
  // The tab's replacement deleted.
  check_action(
      "CR F4 F1 TAB y" + save_and_end,
      "[fonts]\n Font Replacements =\n" +
          lines_with("-  |09 ", {"........", "...#...#", "...##..#", "######.#", "...##..#",
                                 "...#...#", "........", "........", "........"}));
  // F6: font buffer 3 made with the screen font's "A", its first pixel flipped.
  check_action(
      "CR F4 F6 \"3\" CR A x RETURN y" + save_and_end,
      "[fonts]\n Font Buffer 3 =\n-  |none\n" +
          lines_with("+  |41 ", {"#..#....", "..#.#...", ".#...#..", ".#...#..", ".#####..",
                                 ".#...#..", ".#...#..", "........", "........"}) +
          "-Font Buffer Order = none\n+Font Buffer Order = 3\n");
  // F8: a large "A" with its first and last pixels lit.
  std::vector<std::string> large(18, "........");
  large.front() = "#.......";
  large.back() = ".......#";
  check_action("CR F4 F8 A x Left Left x RETURN y" + save_and_end,
               "[fonts]\n Large Fonts =\n-  |none\n" + lines_with("+  |41 ", large));
  // F10: entry 200 selected and given font 5.
  check_action("CR F4 F10 F4 \"200\" CR F6 \"5\" CR RETURN" + save_and_end,
               "[fonts]\n Font Attribute Table =\n"
               "-  |192:  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n"
               "+  |192:  0  0  0  0  0  0  0  0  5  0  0  0  0  0  0  0\n");
  // F9: digit A's first pixel, after ten digits left as they are.
  std::string ten_returns;
  for (int k = 0; k < 10; ++k) ten_returns += " RETURN";
  check_action(
      "CR F4 F9" + ten_returns + " x RETURN RETURN RETURN RETURN RETURN RETURN y" + save_and_end,
      "[fonts]\n Small Font A =\n-  |.##.\n+  |###.\n");
  // F4: the second menu's F4, "End Of File Font".
  check_action("CR F4 F4 RETURN F4 x RETURN y RETURN" + save_and_end,
               "[fonts]\n End Of File Font =\n-  |...#....\n+  |#..#....\n");
}

// Restored files can leave bytes no record reaches, and records no editor would make; the dump
// shows them, so that the whole dump of such a file still gives its bytes.
TEST_F(FontsTextRoundTrip, WhatARestoreLeftIsShownAndPutBack) {
  // The delivered replacement list and small font table, saved as the files menu saves them.
  write("keys.txt", "CR F4 F11 F0 CR F3 CR RETURN RETURN RETURN");
  write("QV.EXE", original);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  std::string replacements = read("QVFONTR.SAV");
  ASSERT_EQ(replacements.size(), 142U);
  replacements[0] = '\x07';
  write("QVFONTR.SAV", replacements + "\x12\x34");
  check_action("CR F4 F11 F6 CR RETURN" + save_and_end,
               "[fonts]\n Font Replacements =\n+  |leading byte 07\n"
               "+  |end of the list: 00 12 34\n");

  std::string small = read("QVSFONT.SAV");
  ASSERT_EQ(small.size(), 80U);
  small[0] = static_cast<char>(small[0] | 0x10);
  write("QVSFONT.SAV", small);
  check_action("CR F4 F11 F9 CR RETURN" + save_and_end,
               "[fonts]\n Small Font 0 =\n+  |stored as 16 09 09 09 06\n");

  // A large font, then a record the file's end cuts short, and no closing 0.
  std::string large(1, 'A');
  large += std::string("\x80\x40\x20\x10\x08\x04\x02\x01", 8) + std::string(9, '\0') + "\xFF";
  write("QVLFONT.SAV", large + "B\x01\x02");
  std::vector<std::string> art = {"#.......", ".#......", "..#.....", "...#....",
                                  "....#...", ".....#..", "......#.", ".......#"};
  art.resize(17, "........");
  art.push_back("########");
  check_action("CR F4 F11 F10 CR RETURN" + save_and_end, "[fonts]\n Large Fonts =\n-  |none\n" +
                                                             lines_with("+  |41 ", art) +
                                                             "+  |end of the list: 42 01 02\n");

  // Buffer 5 from a file: a record for code 0 and two for "A", which no editor would make.
  write("QVFONTA.5", std::string(1, '\0') + std::string(9, '\xFF') + "A" + std::string(9, '\x01') +
                         "A" + std::string(9, '\x02'));
  check_action("CR F4 F11 F7 \"5\" CR CR RETURN" + save_and_end,
               "[fonts]\n Font Buffer 5 =\n-  |none\n" +
                   lines_with("+  |00 ", std::vector<std::string>(9, "########")) +
                   lines_with("+  |41 ", std::vector<std::string>(9, ".......#")) +
                   lines_with("+  |41 ", std::vector<std::string>(9, "......#.")) +
                   "-Font Buffer Order = none\n+Font Buffer Order = 5\n");
}

// The buffers of one file given to another: buffers are made, refilled (two records become one)
// and taken out, and put in the first file's order.
TEST_F(FontsTextRoundTrip, BuffersAppliedToAnotherFileTakeItsBuffersAndOrder) {
  write("keys.txt", "CR F4 F6 \"5\" CR A x RETURN y F6 \"2\" CR B x RETURN y" + save_and_end);
  write("QV.EXE", original);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string first = read("QV.EXE");
  write("keys.txt",
        "CR F4 F6 \"2\" CR C x RETURN y F6 \"2\" CR E x RETURN y F6 \"7\" CR D x RETURN y" +
            save_and_end);
  write("QV.EXE", original);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  write("FIRST.EXE", first);
  const std::string dump = qvconfig({"--dump", "FIRST.EXE"}).out;
  EXPECT_TRUE(contains(dump, "\nFont Buffer Order = 5 2\n")) << dump;
  EXPECT_TRUE(contains(qvconfig({"--dump", "QV.EXE"}).out, "\nFont Buffer Order = 2 7\n"));
  write("dump.txt", dump);
  const auto applied = qvconfig({"--apply", "dump.txt", "QV.EXE"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  // Every EDAT byte is the first file's; only the header's size fields may keep the trace of
  // buffer 5 made before buffer 7 went, as after the same edits by hand.
  const auto diff = qvconfig({"--diff", "FIRST.EXE", "QV.EXE"});
  EXPECT_EQ(diff.status, 0);
  EXPECT_EQ(diff.out, "");
}

// The value of the attribute grid, as the dump of the delivered file writes it, with entry 200
// given this font number.
std::string attribute_grid_with(const std::string& dump, int font) {
  std::string grid = dump.substr(dump.find("Font Attribute Table ="));
  grid = grid.substr(0, grid.find("\n\n"));
  const std::string number = std::to_string(font);
  grid.replace(grid.find("|192:") + 5 + 8 * 3, 3, std::string(3 - number.size(), ' ') + number);
  return "[fonts]\n" + grid;
}

// A fault in a font field is told with its line and the editor's rule, and nothing is written;
// what the editors make at their limits is taken.
TEST_F(FontsTextRoundTrip, FontFaultsAreToldByLineAndNothingIsWritten) {
  std::string too_many;
  for (int k = 0; k < 256; ++k) too_many += rows("00", "#.#.#.#.", 9);
  std::string no_room;
  for (int k = 0; k < 1100; ++k) no_room += rows("41", "#.#.#.#.", 18);
  std::string eight_rows;
  for (int k = 0; k < 8; ++k) eight_rows += "  |........\n";
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  test::expect_refused(
      applying_to({"OTHER.EXE", "QV.EXE"}),
      {
          {"[fonts]\nFont Replacements =\n" + rows("00", "........", 9),
           "bad.txt:2: expected on value line 1 (\"00 ........\"), a character 01 to FF (00 ends "
           "the list)"},
          {"[fonts]\nFont Replacements =\n" + rows("41", "........", 5) + rows("42", "........", 4),
           "bad.txt:2: expected on value line 6 (\"42 ........\"), 9 rows for each character, all "
           "behind its code"},
          {"[fonts]\nFont Replacements =\n" + rows("41", "...x....", 9),
           "bad.txt:2: expected on value line 1 (\"41 ...x....\"), a row \"41 ........\" (the "
           "character in hexadecimal, then its pixels as '#' and '.'), 9 rows to a character"},
          {"[fonts]\nFont Replacements =\n" + rows("41", "........", 9) +
               "  |end of the list: 12 00 00 00 00 00 00 00 00 00 00\n",
           "bad.txt:2: expected on value line 10 (\"end of the list: 12 00 00 00 00 00 00 00 00 00 "
           "00\"), \"end of the list:\" and bytes in hexadecimal that begin with the end mark 00, "
           "or \"missing\""},
          {"[fonts]\nLarge Fonts =\n" + rows("41", "........", 9),
           "bad.txt:2: expected on value line 9 (\"41 ........\"), 18 rows to each character"},
          {"[fonts]\nLarge Fonts =\n" + no_room,
           "bad.txt:2: expected a change that fits (Not Enough Room In QV.EXE For This Change)"},
          {"[fonts]\nFont Buffer 3 =\n" + too_many,
           "bad.txt:2: expected at most 255 fonts in a buffer (its count is one byte)"},
          {"[fonts]\nFont Buffer Order = 3\n",
           "bad.txt:2: expected the numbers of the buffers there are (none), each once, in any "
           "order"},
          {"[fonts]\nEnd Of File Font =\n" + eight_rows,
           "bad.txt:2: expected 9 rows of 8 pixels, '#' or '.'"},
          {"[fonts]\nSmall Font A =\n  |#####\n  |....\n  |....\n  |....\n  |....\n",
           "bad.txt:2: expected on value line 1 (\"#####\"), 5 rows of 4 pixels, '#' or '.'"},
          {"[fonts]\nSmall Font 0 =\n  |.##.\n  |#..#\n  |#..#\n  |#..#\n  |.##.\n"
           "  |stored as 16 09 09 09 07\n",
           "bad.txt:2: expected on value line 6 (\"stored as 16 09 09 09 07\"), \"stored as\" and "
           "5 bytes in hexadecimal whose lower four bits are the rows above"},
          // The attribute editor writes font numbers 0 to 16 only; a greater one that a restored
          // table brought is kept, but none is made.
          {attribute_grid_with(dump, 17),
           "bad.txt:2: expected on value line 13 (\"192:  0  0  0  0  0  0  0  0 17  0  0  0  0  0 "
           " 0  0\"), a font number 0 to 16 for entry 200"},
      });
  std::string most;
  for (int k = 0; k < 255; ++k) most += rows("00", "#.#.#.#.", 9);
  test::expect_taken(applying_to({"OTHER.EXE", "QV.EXE"}),
                     {
                         "[fonts]\nFont Replacements =\n" + rows("41", "#.#.#.#.", 9),
                         "[fonts]\nLarge Fonts =\n" + rows("41", "#.#.#.#.", 18),
                         "[fonts]\nFont Buffer 3 =\n" + most,
                         "[fonts]\nEnd Of File Font =\n" +
                             lines_with("  |", std::vector<std::string>(9, "#.#.#.#.")),
                         "[fonts]\nSmall Font A =\n  |####\n  |#...\n  |####\n  |...#\n  |####\n",
                         attribute_grid_with(dump, 16),
                     });
}

// The special fonts lie glyph behind glyph in a fixed table, nine rows each: nine rows given to
// one change that glyph and nothing else, and a tenth, which would fall on the next glyph (or,
// behind the last one, on what follows the table), is refused.
TEST_F(FontsTextRoundTrip, ASpecialFontIsItsNineRowsAndATenthIsRefused) {
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  const std::string before = "\nLarge Fonts = none\n";
  const std::size_t from = dump.find(before) + before.size();
  const std::size_t to = dump.find("\nSmall Font 0 =");
  ASSERT_LT(from, to);
  std::vector<std::string> names;
  for (std::size_t at = from; at < to; at = dump.find('\n', at) + 1) {
    if (dump.compare(at, 3, "  |") != 0)
      names.push_back(dump.substr(at, dump.find(" =\n", at) - at));
  }
  ASSERT_EQ(names.size(), 15U);
  const std::string lit = lines_with("  |", std::vector<std::string>(9, "########"));
  std::vector<test::RefusedText> tenth_rows;
  for (const std::string& name : names) {
    tenth_rows.push_back({"[fonts]\n" + name + " =\n" + lit + "  |########\n",
                          "bad.txt:2: expected 9 rows of 8 pixels, '#' or '.'"});
  }
  test::expect_refused(applying_to({"QV.EXE"}), tenth_rows);

  write("ORIGINAL.EXE", original);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    write("QV.EXE", original);
    write("nine.txt", "[fonts]\n" + name + " =\n" + lit);
    ASSERT_EQ(qvconfig({"--apply", "nine.txt", "QV.EXE"}).status, 0);
    std::string expected = dump;
    const std::size_t value = expected.find("\n" + name + " =\n") + name.size() + 4;
    expected.replace(value, lit.size(), lit);
    EXPECT_EQ(qvconfig({"--dump", "QV.EXE"}).out, expected);
    EXPECT_FALSE(
        contains(qvconfig({"--diff", "ORIGINAL.EXE", "QV.EXE"}).out, "belong to no field"));
  }
}

// What the delivered tables look like: glyphs as art, the empty lists, the digits and the grid,
// and the same in JSON.
TEST_F(FontsTextRoundTrip, TheDeliveredFontsAsTheDumpShowsThem) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(contains(dump.out, "[fonts]\nFont Replacements =\n" +
                                     lines_with("  |09 ", {"........", "...#...#", "...##..#",
                                                           "######.#", "...##..#", "...#...#",
                                                           "........", "........", "........"}) +
                                     "  |0A ...#....\n"))
      << dump.out;
  EXPECT_TRUE(contains(dump.out, "  |D5 ########\nFont Buffer 1 = none\n"));
  EXPECT_TRUE(contains(dump.out,
                       "Font Buffer 16 = none\nFont Buffer Order = none\n"
                       "Large Fonts = none\nBLANK Display Font =\n"));
  EXPECT_TRUE(contains(dump.out, "\nTAB BLANK No DIsplay Font =\n"));
  EXPECT_TRUE(contains(
      dump.out, "\nEnd Of File Font =\n" +
                    lines_with("  |", {"...#....", "..###...", ".#####..", "#######.", ".#####..",
                                       "..###...", "...#....", "........", "........"})));
  EXPECT_TRUE(contains(dump.out, "\nSmall Font 1 =\n" +
                                     lines_with("  |", {".#..", "##..", ".#..", ".#..", "###."})));
  EXPECT_TRUE(contains(dump.out,
                       "\nFont Attribute Table =\n"
                       "  |  0:  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n"
                       "  | 16:  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n"));
  EXPECT_TRUE(contains(dump.out, "  |240:  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n"));

  const auto json = qvconfig({"--dump=json", "QV.EXE"});
  EXPECT_TRUE(contains(json.out,
                       "\"Font Replacements\": [\n        \"09 ........\",\n"
                       "        \"09 ...#...#\","))
      << json.out.substr(0, 2000);
  EXPECT_TRUE(contains(json.out, "\"Font Buffer 1\": [\n        \"none\"\n      ]"));
}

// A buffer list that runs past its area (only a hand-made file holds one) is shown to its end
// and kept: no buffer field changes it, and an edit does not make its end of the list in another
// file; the whole dump, a backup, puts it back there.
TEST(FontFields, ABufferListWithBytesNoBufferReachesIsKept) {
  Configuration config = test::load_image();
  constexpr auto area = edat::Area::auxiliary_fonts;
  // Buffer 3 with one record, then buffer 5 claiming twelve records where one byte follows.
  std::vector<std::uint8_t> bytes = {3, 1, 0x41, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 12, 0x42};
  ASSERT_TRUE(replace_bytes(config, area_length(config.image, area), area_start(config.image, area),
                            static_cast<std::uint16_t>(bytes.size()), bytes));
  const std::vector<ConfigSection> sections = {font_fields()};
  const auto field = [&](std::string_view name) -> const ConfigField& {
    const auto& fields = sections[0].fields;
    return *std::find_if(fields.begin(), fields.end(),
                         [name](const ConfigField& f) { return f.name == name; });
  };
  EXPECT_EQ(field("Font Buffer Order").show(config.image), "3\nend of the list: 05 0C 42");
  EXPECT_EQ(field("Font Buffer 5").show(config.image), "none");
  EXPECT_EQ(field("Font Buffer 3").show(config.image).substr(0, 12), "41 .......#\n");
  EXPECT_TRUE(
      contains(field("Font Buffer 3").apply(config, "empty").value_or(""), "ends in its end mark"));
  EXPECT_TRUE(
      contains(field("Font Buffer 3").apply(config, "none").value_or(""), "ends in its end mark"));
  EXPECT_EQ(area_length(config.image, area), bytes.size());

  const std::string dump = dump_text(sections, config.image);
  const auto parsed = parse_config_text(dump, sections);
  ASSERT_TRUE(std::holds_alternative<std::vector<FieldAssignment>>(parsed));
  const auto& assignments = std::get<std::vector<FieldAssignment>>(parsed);
  Configuration same = config;
  EXPECT_EQ(std::get<int>(apply_assignments(sections, assignments, same)), 0);
  Configuration other = test::load_image();
  const ConfigImage before = other.image;
  // All but the first field: an edit.
  const auto refused = apply_assignments(sections, std::span(assignments).subspan(1), other);
  ASSERT_TRUE(std::holds_alternative<ConfigTextError>(refused));
  EXPECT_TRUE(contains(std::get<ConfigTextError>(refused).expected, "begin with the end mark FF"));
  EXPECT_EQ(other.image.tail_image, before.tail_image);
  ASSERT_TRUE(std::holds_alternative<int>(apply_assignments(sections, assignments, other)));
  const auto restored = area_bytes(std::as_const(other.image), area);
  EXPECT_EQ(std::vector<std::uint8_t>(restored.begin(), restored.end()), bytes);
}

}  // namespace
}  // namespace qv
