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
Script& map(Script& k, const std::string& buffer, std::uint8_t character, std::string_view typed) {
  return k.f(4).type(buffer + "\r").key(character).type(typed).ret();
}

TEST(MapChange, FirstMappingsMakeTheBufferNewestFirst) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(4);
  const std::size_t prompt = k.next();
  k.type("12\r");
  const std::size_t created = k.next();
  k.key('A');
  const std::size_t adding = k.next();
  k.key(key::esc).type("08_\r");
  k.f(5);
  const std::size_t summary = k.next();
  k.type("12\r");
  const std::size_t shown = k.next();
  k.key(' ').f(4).type("12\r");
  const std::size_t modified = k.next();
  k.key('B').type("x\r").f(5).type("12\r");
  const std::size_t shown_two = k.next();
  k.key(' ').save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at_key(prompt), "Enter Map Buffer Number (0-16):");
  EXPECT_EQ(s.text_at_key(created), "New Map Buffer Being Created\nPush A Key:");
  const VirtualTerminal& add = s.at_key(adding);
  EXPECT_EQ(add.row_trimmed(1), "A   To Be Mapped In Buffer Number 12");
  EXPECT_EQ(add.row_trimmed(6), "The following are special keys:");
  EXPECT_EQ(add.row_trimmed(14), "h");
  EXPECT_EQ(add.row_trimmed(15), "Position: 1, Length: 0");

  const VirtualTerminal& table = s.at_key(summary);
  EXPECT_EQ(table.row_trimmed(1), "F0    Change Standard Print Sequence");
  EXPECT_EQ(table.row_text(summary_row).substr(0, 11), " 0: 0      ");
  EXPECT_EQ(table.row_trimmed(summary_row + 1),
            " 1: 0      2: 0      3: 0      4: 0      5: 0      6: 0      7: 0      8: 0");
  EXPECT_EQ(table.row_trimmed(summary_row + 2),
            " 9: 0     10: 0     11: 0     12: 1     13: 0     14: 0     15: 0     16: 0");
  EXPECT_EQ(table.row_trimmed(summary_row + 4), "Enter Printer Map Buffer Number (0-16):");
  EXPECT_EQ(s.text_at_key(shown),
            "\n\nPrinter Map Buffer Number 12 Has 1 Characters Mapped\n\nThe Mapped Characters "
            "Are:\n\nA\n\n\nPush Any Key To Continue");

  EXPECT_EQ(s.at_key(modified).row_trimmed(3),
            "Map Buffer Number 12 Being Modified, 1 Entries Found, Length 4");
  EXPECT_EQ(s.at_key(modified).row_trimmed(4), "Push A Key:");
  EXPECT_EQ(s.at_key(shown_two).row_trimmed(7), "B   A");

  const Bytes area = {0x0C, 0x07, 0x00, 'B', 0x01, 'x', 'A', 0x02, 0x08, 0x5F, 0xFF};
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, area));
  // The summary's counts go out blank-padded.
  EXPECT_TRUE(contains(s.device().output_text(), " 9: 0     10: 0     11: 0     12: 1     13: 0"));
}

TEST(MapChange, RemappingAndTheEmptyReplacement) {
  Scenario s;
  Script k(s);
  k.to_printer_menu();
  map(k, "12", 'A',
      "\x1b"
      "08_");
  k.f(4).type("12\r").key('A');
  const std::size_t mapped = k.next();
  k.key(key::esc).type("08_\r");
  // An empty replacement removes the entry and the buffer with it.
  k.f(4).type("12\r").key('A').ret().f(5);
  const std::size_t summary = k.next();
  k.type("12\r");
  const std::size_t none = k.next();
  k.key(' ').save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& screen = s.at_key(mapped);
  EXPECT_EQ(screen.row_trimmed(1), "A       Is Mapped, To:");
  EXPECT_EQ(screen.row_trimmed(3), "08  _");
  // The new replacement starts empty.
  EXPECT_EQ(screen.row_trimmed(18), "h");
  EXPECT_EQ(s.at_key(summary).row_trimmed(summary_row + 2).substr(30, 10), "12: 0     ");
  EXPECT_EQ(s.at_key(none).row_trimmed(summary_row + 4 + 2), "No Printer Map Characters Found");
  EXPECT_EQ(s.at_key(none).row_trimmed(summary_row + 4 + 5), "Push Any Key To Continue");
  EXPECT_EQ(saved_region(s), original_region(s));
}

TEST(MapChange, SameBytesAgainLeaveTheAreaAsItWas) {
  Scenario s;
  Script k(s);
  k.to_printer_menu();
  map(k, "12", 'A',
      "\x1b"
      "08_");
  map(k, "12", 'A',
      "\x1b"
      "08_");
  k.save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(saved_region(s).area(maps_area),
            (Bytes{0x0C, 0x04, 0x00, 'A', 0x02, 0x08, 0x5F, 0xFF}));
}

TEST(MapChange, CancelledEntriesLeaveAnEmptyBufferThatIsSaved) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(4).type("3\r").key('Z').type("ab").ctrl_c();  // in the editor
  k.f(4).type("4\r").ctrl_c();                                        // at the character
  const std::size_t after = k.next();
  k.f(5).type("3\r");
  const std::size_t none = k.next();
  k.key(' ').f(7).f(4).ret().ret();
  // Buffer 4 goes with an empty replacement for any character.
  k.f(4).type("4\r").key('Q').ret();
  k.save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at_key(after), printer_menu);
  EXPECT_TRUE(contains(s.text_at_key(none), "No Printer Map Characters Found"));
  EXPECT_EQ(s.read_file("QVPMAP.SAV"), (Bytes{3, 0, 0, 4, 0, 0, 0xFF}));
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, Bytes{3, 0, 0, 0xFF}));
}

TEST(MapDisplay, SevenCellsOnTheFirstLineThenEight) {
  Scenario s;
  Script k(s);
  k.to_printer_menu();
  for (char c = 'a'; c < 'a' + 15; ++c) map(k, "0", static_cast<std::uint8_t>(c), "-");
  k.f(5).type("0\r");
  const std::size_t shown = k.next();
  k.key(' ').save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& screen = s.at_key(shown);
  EXPECT_EQ(screen.row_trimmed(3), "Printer Map Buffer Number 0 Has 15 Characters Mapped");
  EXPECT_EQ(screen.row_trimmed(7), "o   n   m   l   k   j   i");
  EXPECT_EQ(screen.row_trimmed(8), "h   g   f   e   d   c   b   a");
  EXPECT_EQ(saved_region(s).lengths[maps_area], 3 + 15 * 3 + 1);
}

TEST(MapRefusals, BufferNumbersOutsideZeroToSixteen) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(4).type("17\r");
  const std::size_t change_17 = k.next();
  k.f(4).ret();
  const std::size_t change_empty = k.next();
  k.f(5).type("-3\r");
  const std::size_t display = k.next();
  k.ret().ret();
  EXPECT_EQ(s.run(), exit_status::normal);
  for (const std::size_t at : {change_17, change_empty}) {
    EXPECT_EQ(s.text_at_key(at), "Invalid Buffer Number\n\n\n" + std::string(printer_menu)) << at;
    EXPECT_EQ(s.at_key(at).row_attributes(1).substr(0, 21), std::string(21, 'r')) << at;
  }
  // Written plainly, not on the error line.
  EXPECT_EQ(s.text_at_key(display), "Invalid Value\n\n" + std::string(printer_menu));
  EXPECT_EQ(s.at_key(display).row_attributes(1), std::string(80, ' '));
  EXPECT_EQ(s.at_key(display).bell_count(), s.at_key(display - 1).bell_count() + 1);
}

// Map areas restored from files made elsewhere: every walk stops at the area's end and at the
// first buffer or entry that would pass it; what lies behind is kept.
struct HostileMaps {
  const char* what;
  Bytes file;
  std::string counts;  // the summary's third line, trimmed
  std::string buffer;  // mapped in: "x" for the character 'c'
  Bytes after;         // the area after that
};

void PrintTo(const HostileMaps& c, std::ostream* os) {
  *os << c.what;
}

class MapRestored : public testing::TestWithParam<HostileMaps> {};

TEST_P(MapRestored, WalksStayInsideTheArea) {
  const HostileMaps& c = GetParam();
  Scenario s;
  s.write_file("ODD.SAV", c.file);
  Script k(s);
  k.to_printer_menu().f(7).f(5).type("ODD\r").ret().f(5);
  const std::size_t summary = k.next();
  k.ret();
  map(k, c.buffer, 'c', "x");
  k.save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at_key(summary).row_trimmed(summary_row + 1), c.counts);
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, c.after));
}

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
  s.write_file("ODD.SAV", {7, 7, 0, 'c', 1, 'a', 'c', 9, 'z', 0xFF});
  Script k(s);
  k.to_printer_menu().f(7).f(5).type("ODD\r").ret();
  k.f(4).type("7\r").key('c').ret();
  k.save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(saved_region(s).area(maps_area), (Bytes{7, 4, 0, 'c', 9, 'z', 0xFF}));
}

}  // namespace
}  // namespace qv::printer_test
