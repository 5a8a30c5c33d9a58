/*
 * Scripts key presses into the printer map editor, runs the program, then checks the marked
 * screens and the map area saved in QV.EXE. Keys and marks are queued first and played by run(),
 * so the expectations have to follow it. A sound area is a row of buffers, each made of a number
 * byte, a size word with its low byte first, and entries of character, length and replacement
 * bytes; 0xFF closes the row. The restored-area tests feed in areas that break this layout and
 * check how far reading gets and where a change lands.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "printer_fixture.h"
#include "shell/program.h"

namespace qv::printer_test {
namespace {

// Below the printer menu, the summary of entry counts and its prompt.
constexpr int summary_row = 12;

// F4: map a character in buffer b to the bytes typed (as keys) in the byte-string editor.
Scenario& map(Scenario& s, const std::string& buffer, std::uint8_t character,
              std::string_view typed) {
  // The character goes in as a single key with no Return behind it, while the buffer number and
  // the replacement are lines ended by Return. The script must stand in the printer menu here and
  // is back there afterwards, so calls can follow one another.
  return s.key(key::f(4)).keys(buffer + "\r").key(character).keys(typed).key(key::ret);
}

// Buffer 12 does not exist at the start: entering its number creates it. A new entry goes in front
// of the older ones, so A mapped first and B second are listed and stored as B, A.
TEST(MapChange, FirstMappingsMakeTheBufferNewestFirst) {
  Scenario s;
  to_printer_menu(s).key(key::f(4));
  s.mark("prompt");
  s.keys("12\r");
  s.mark("created");
  s.key('A');
  s.mark("adding");
  // ESC followed by 08 enters the byte 08 and the underscore stands for itself (5F), so the
  // replacement is two bytes long.
  s.key(key::esc).keys("08_\r");
  s.key(key::f(5));
  s.mark("summary");
  s.keys("12\r");
  s.mark("shown");
  s.key(' ').key(key::f(4)).keys("12\r");
  s.mark("modified");
  s.key('B').keys("x\r").key(key::f(5)).keys("12\r");
  s.mark("shown_two");
  s.key(' ');
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at("prompt"), "Enter Map Buffer Number (0-16):");
  EXPECT_EQ(s.text_at("created"), "New Map Buffer Being Created\nPush A Key:");
  const VirtualTerminal& add = s.at("adding");
  EXPECT_EQ(add.row_trimmed(1), "A   To Be Mapped In Buffer Number 12");
  EXPECT_EQ(add.row_trimmed(6), "The following are special keys:");
  EXPECT_EQ(add.row_trimmed(14), "h");
  EXPECT_EQ(add.row_trimmed(15), "Position: 1, Length: 0");

  const VirtualTerminal& table = s.at("summary");
  EXPECT_EQ(table.row_trimmed(1), "F0    Change Standard Print Sequence");
  // The 17 counts stand in cells ten columns wide: buffer 0 alone on this row, 1 to 8 on the next,
  // 9 to 16 on the third.
  EXPECT_EQ(table.row_text(summary_row).substr(0, 11), " 0: 0      ");
  EXPECT_EQ(table.row_trimmed(summary_row + 1),
            " 1: 0      2: 0      3: 0      4: 0      5: 0      6: 0      7: 0      8: 0");
  EXPECT_EQ(table.row_trimmed(summary_row + 2),
            " 9: 0     10: 0     11: 0     12: 1     13: 0     14: 0     15: 0     16: 0");
  EXPECT_EQ(table.row_trimmed(summary_row + 4), "Enter Printer Map Buffer Number (0-16):");
  EXPECT_EQ(s.text_at("shown"),
            "\n\nPrinter Map Buffer Number 12 Has 1 Characters Mapped\n\nThe Mapped Characters "
            "Are:\n\nA\n\n\nPush Any Key To Continue");

  // Length counts the entries without the three header bytes: A, its length 2, 08 and 5F make 4.
  EXPECT_EQ(s.at("modified").row_trimmed(3),
            "Map Buffer Number 12 Being Modified, 1 Entries Found, Length 4");
  EXPECT_EQ(s.at("modified").row_trimmed(4), "Push A Key:");
  EXPECT_EQ(s.at("shown_two").row_trimmed(7), "B   A");

  // Buffer 0C has size 0007: three bytes for B (character, length 1, x) and four for A (character,
  // length 2, 08, 5F). The closing 0xFF is not part of that size.
  const Bytes area = {0x0C, 0x07, 0x00, 'B', 0x01, 'x', 'A', 0x02, 0x08, 0x5F, 0xFF};
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, area));
  // The summary's counts go out blank-padded.
  EXPECT_TRUE(contains(s.device().output_text(), " 9: 0     10: 0     11: 0     12: 1     13: 0"));
}

TEST(MapChange, RemappingAndTheEmptyReplacement) {
  Scenario s;
  to_printer_menu(s);
  // The literal is split because a hex escape takes in all hex digits that follow: written as one
  // piece, the 08 would become part of the escape.
  map(s, "12", 'A',
      "\x1b"
      "08_");
  // Picking a mapped character shows its present replacement above an empty editor, so the
  // snapshot has to come before the bytes are typed again.
  s.key(key::f(4)).keys("12\r").key('A');
  s.mark("mapped");
  s.key(key::esc).keys("08_\r");
  // An empty replacement removes the entry and the buffer with it.
  s.key(key::f(4)).keys("12\r").key('A').key(key::ret).key(key::f(5));
  s.mark("summary");
  s.keys("12\r");
  s.mark("none");
  s.key(' ');
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& screen = s.at("mapped");
  EXPECT_EQ(screen.row_trimmed(1), "A       Is Mapped, To:");
  EXPECT_EQ(screen.row_trimmed(3), "08  _");
  // The new replacement starts empty.
  EXPECT_EQ(screen.row_trimmed(18), "h");
  // Column 30 begins the fourth ten-column cell of the row that starts with buffer 9, which is
  // buffer 12.
  EXPECT_EQ(s.at("summary").row_trimmed(summary_row + 2).substr(30, 10), "12: 0     ");
  EXPECT_EQ(s.at("none").row_trimmed(summary_row + 4 + 2), "No Printer Map Characters Found");
  EXPECT_EQ(s.at("none").row_trimmed(summary_row + 4 + 5), "Push Any Key To Continue");
  // With its last entry gone the header goes too; an empty buffer left behind would show here as
  // 0C 00 00.
  EXPECT_EQ(saved_region(s), original_region(s));
}

// Mapping a character again replaces its entry instead of adding a second one, so the size stays 4
// and does not become 8.
TEST(MapChange, SameBytesAgainLeaveTheAreaAsItWas) {
  Scenario s;
  to_printer_menu(s);
  map(s, "12", 'A',
      "\x1b"
      "08_");
  map(s, "12", 'A',
      "\x1b"
      "08_");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(saved_region(s).area(maps_area),
            (Bytes{0x0C, 0x04, 0x00, 'A', 0x02, 0x08, 0x5F, 0xFF}));
}

// The header is written as soon as the number is entered, before a character is asked for. Ctrl-C
// at either later point drops the mapping but keeps an empty buffer of three bytes.
TEST(MapChange, CancelledEntriesLeaveAnEmptyBufferThatIsSaved) {
  Scenario s;
  to_printer_menu(s).key(key::f(4)).keys("3\r").key('Z').keys("ab").ctrl_c();  // in the editor
  s.key(key::f(4)).keys("4\r").ctrl_c();                                       // at the character
  s.mark("after");
  s.key(key::f(5)).keys("3\r");
  s.mark("none");
  // Saves all maps under the offered name and returns to the printer menu, so that QVPMAP.SAV
  // catches buffers 3 and 4 while both still exist.
  s.key(' ').key(key::f(7)).key(key::f(4)).key(key::ret).key(key::ret);
  // Buffer 4 goes with an empty replacement for any character.
  s.key(key::f(4)).keys("4\r").key('Q').key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("after"), printer_menu);
  EXPECT_TRUE(contains(s.text_at("none"), "No Printer Map Characters Found"));
  EXPECT_EQ(s.read_file("QVPMAP.SAV"), (Bytes{3, 0, 0, 4, 0, 0, 0xFF}));
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, Bytes{3, 0, 0, 0xFF}));
}

TEST(MapDisplay, SevenCellsOnTheFirstLineThenEight) {
  Scenario s;
  to_printer_menu(s);
  // Maps a to o, since 'a' + 15 is p and the bound is left out.
  for (char c = 'a'; c < 'a' + 15; ++c) map(s, "0", static_cast<std::uint8_t>(c), "-");
  s.key(key::f(5)).keys("0\r");
  s.mark("shown");
  s.key(' ');
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& screen = s.at("shown");
  EXPECT_EQ(screen.row_trimmed(3), "Printer Map Buffer Number 0 Has 15 Characters Mapped");
  EXPECT_EQ(screen.row_trimmed(7), "o   n   m   l   k   j   i");
  EXPECT_EQ(screen.row_trimmed(8), "h   g   f   e   d   c   b   a");
  // Three header bytes, fifteen entries of three bytes (character, length 1, the hyphen) and the
  // end mark: 49.
  EXPECT_EQ(saved_region(s).lengths[maps_area], 3 + 15 * 3 + 1);
}

TEST(MapRefusals, BufferNumbersOutsideZeroToSixteen) {
  Scenario s;
  to_printer_menu(s).key(key::f(4)).keys("17\r");
  s.mark("change_17");
  s.key(key::f(4)).key(key::ret);
  s.mark("change_empty");
  // The mark stands between the typing and the Return so that the bell comparison below counts
  // just the refusal.
  s.key(key::f(5)).keys("-3");
  s.mark("display_return");
  s.key(key::ret);
  s.mark("display");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  for (const char* at : {"change_17", "change_empty"}) {
    EXPECT_EQ(s.text_at(at), "Invalid Buffer Number\n\n\n" + std::string(printer_menu)) << at;
    EXPECT_EQ(s.at(at).row_attributes(1).substr(0, 21), std::string(21, 'r')) << at;
  }
  // Written plainly, not on the error line.
  EXPECT_EQ(s.text_at("display"), "Invalid Value\n\n" + std::string(printer_menu));
  EXPECT_EQ(s.at("display").row_attributes(1), std::string(80, ' '));
  EXPECT_EQ(s.at("display").bell_count(), s.at("display_return").bell_count() + 1);
}

// Map areas restored from files made elsewhere: every walk stops at the area's end and at the
// first buffer or entry that would pass it; what lies behind is kept.
struct HostileMaps {
  // Also the last part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* what;
  Bytes file;
  std::string counts;  // the summary's third line, trimmed
  std::string buffer;  // mapped in: "x" for the character 'c'
  Bytes after;         // the area after that
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const HostileMaps& c, std::ostream* os) {
  *os << c.what;
}

class MapRestored : public testing::TestWithParam<HostileMaps> {};

TEST_P(MapRestored, WalksStayInsideTheArea) {
  const HostileMaps& c = GetParam();
  Scenario s;
  s.write_file("ODD.SAV", c.file);
  to_printer_menu(s).key(key::f(7)).key(key::f(5)).keys("ODD\r").key(key::ret).key(key::f(5));
  s.mark("summary");
  s.key(key::ret);
  map(s, c.buffer, 'c', "x");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("summary").row_trimmed(summary_row + 1), c.counts);
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, c.after));
}

// Where "x" for c lands: without an end mark, buffer 6 is appended at the area's end and no mark
// is added. Number 20 is walked over, and of two buffers 2 the first is used, its size going from
// 2 to 5. A header whose size passes the end, or one cut short, stops the walk, and the new buffer
// is put in front of it. In buffer 7 the entry B claims nine bytes that are not there, so A alone
// is counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapRestored,
    testing::Values(
        HostileMaps{"no_end_mark",
                    {5, 2, 0, 'A', 0},
                    " 1: 0      2: 0      3: 0      4: 0      5: 1      6: 0      7: 0      8: 0",
                    "6",
                    {5, 2, 0, 'A', 0, 6, 3, 0, 'c', 1, 'x'}},
        HostileMaps{"odd_number_and_duplicates",
                    {20, 0, 0, 2, 2, 0, 'A', 0, 2, 4, 0, 'B', 0, 'C', 0, 0xFF},
                    " 1: 0      2: 1      3: 0      4: 0      5: 0      6: 0      7: 0      8: 0",
                    "2",
                    {20, 0, 0, 2, 5, 0, 'c', 1, 'x', 'A', 0, 2, 4, 0, 'B', 0, 'C', 0, 0xFF}},
        HostileMaps{"size_word_overruns",
                    {1, 2, 0, 'A', 0, 3, 0xFF, 0, 'C', 1, 0xFF},
                    " 1: 1      2: 0      3: 0      4: 0      5: 0      6: 0      7: 0      8: 0",
                    "3",
                    {1, 2, 0, 'A', 0, 3, 3, 0, 'c', 1, 'x', 3, 0xFF, 0, 'C', 1, 0xFF}},
        HostileMaps{"entry_overruns_its_buffer",
                    {7, 5, 0, 'A', 1, 'a', 'B', 9, 0xFF},
                    " 1: 0      2: 0      3: 0      4: 0      5: 0      6: 0      7: 1      8: 0",
                    "7",
                    {7, 8, 0, 'c', 1, 'x', 'A', 1, 'a', 'B', 9, 0xFF}},
        HostileMaps{"header_cut_short",
                    {8, 1},
                    " 1: 0      2: 0      3: 0      4: 0      5: 0      6: 0      7: 0      8: 0",
                    "8",
                    {8, 3, 0, 'c', 1, 'x', 8, 1}}),
    [](const testing::TestParamInfo<HostileMaps>& p) { return std::string(p.param.what); });

// Deleting from an unsound buffer takes only whole entries: the loop stops at the first
// that would pass the buffer's end.
TEST(MapRestored, UnmappingTakesOnlyWholeEntries) {
  Scenario s;
  // Size 7 takes in both entries for c and the 0xFF. The first entry is whole (c, 1, a) and goes,
  // leaving size 4; the second claims nine bytes where two remain, so it stays although its
  // character matches.
  s.write_file("ODD.SAV", {7, 7, 0, 'c', 1, 'a', 'c', 9, 'z', 0xFF});
  to_printer_menu(s).key(key::f(7)).key(key::f(5)).keys("ODD\r").key(key::ret);
  s.key(key::f(4)).keys("7\r").key('c').key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(saved_region(s).area(maps_area), (Bytes{7, 4, 0, 'c', 9, 'z', 0xFF}));
}

}  // namespace
}  // namespace qv::printer_test
