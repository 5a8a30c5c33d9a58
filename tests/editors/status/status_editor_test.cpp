/*
 * Drives the status command editor, reached with F10 from the main menu, through runs of the whole
 * program and checks both its screens and the bytes it leaves in QV.EXE. A test queues keys, names
 * the screens it wants with mark, lets run play the keys and then reads those screens back. The
 * helpers build the expected table byte by byte, and with_area puts it in place of the delivered
 * one, so an edit that disturbs another area fails too. F12 in the main menu writes the file, so
 * tests that compare saved bytes end with RETURN, F12, RETURN.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "demo_exe/edat_contents.h"
#include "editors/saved_areas.h"
#include "shell/program.h"
#include "support/program_texts.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::Bytes;
using test::exit_question;
using test::Scenario;
using Entry = std::array<std::uint8_t, 3>;

constexpr std::size_t status_area = 13;
// The number takes 1 byte, the overlay 100, ten entries of 3 bytes take 30 and a closing byte 1:
// 132 in all. Entries therefore start at byte 101 and the closing byte is 131.
constexpr std::size_t record_length = 132;
const std::string menu_first_row = "F0    Show Status Command Overlays";
const std::string main_menu_row = "F0     Change Flags";

// The 100-character overlay of command 0, which fills its field completely and so has no line feed
// behind it.
const std::string ruler =
    "----+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8"
    "----+----9----+----0";
// The overlay of command 1. Its X fields start at offsets 13, 35, 51 and 68, counted from 0, which
// are the positions of the command's four entries.
const std::string overlay_1 =
    "Left Margin: XXXXX   Right Margin: XXXXX   INDENT: XXXXX   JUSTIFY: XXX";

// Builds one record over zeros, so unused entries and the closing byte stay 0. At most 100 overlay
// characters and ten entries fit; more would run into the bytes behind them.
Bytes record_of(std::uint8_t number, const std::string& overlay,
                const std::vector<Entry>& entries) {
  Bytes r(record_length, 0);
  r[0] = number;
  std::copy(overlay.begin(), overlay.end(), r.begin() + 1);
  // The line feed ends a short overlay: with 80 characters it lands in byte 81. A full overlay has
  // no room for it, as byte 101 already belongs to the first entry.
  if (overlay.size() < 100) r[1 + overlay.size()] = '\n';
  for (std::size_t k = 0; k < entries.size(); ++k) {
    std::copy(entries[k].begin(), entries[k].end(), r.begin() + 101 + 3 * static_cast<long>(k));
  }
  return r;
}

// The delivered record with index i (it holds status command i).
Bytes delivered_record(std::size_t i) {
  const Bytes area = demo::status_commands_area();
  return {area.begin() + static_cast<long>(i * record_length),
          area.begin() + static_cast<long>((i + 1) * record_length)};
}

// Puts the records end to end in the given order. The closing 0xFF can be left off to imitate a
// table that lacks it.
Bytes table_of(const std::vector<Bytes>& records, bool closed = true) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  if (closed) out.push_back(0xFF);
  return out;
}

// Splits the delivered area into its five records, numbered 0 to 4, without the closing 0xFF, so
// that a test can alter or append a record before table_of closes the table again.
std::vector<Bytes> delivered_records() {
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < 5; ++i) records.push_back(delivered_record(i));
  return records;
}

// What the editor stores for a new command: 80 spaces, a line feed and no entries.
Bytes created(std::uint8_t number) {
  return record_of(number, std::string(80, ' '), {});
}

// Gives the expected list row of an entry. Numbers are right-aligned in five columns, and a key of
// 0 or more adds the function key that the change screen shows in front; the plain display has
// none.
std::string entry_line(const std::string& type, int position, int variable, int key = -1) {
  // Takes at most five characters; a longer number would make the unsigned padding length wrap
  // around.
  auto right = [](int v) {
    const std::string n = std::to_string(v);
    return std::string(5 - n.size(), ' ') + n;
  };
  std::string line = key >= 0 ? "F" + std::to_string(key) + "   " : "";
  line += type + std::string(15 - type.size(), ' ') + "  " + right(position) + "     " +
          right(variable);
  return line;
}

TEST(StatusShow, OverlaysAreListedOnTwoLinesEach) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(0));
  s.mark("shown");
  s.keys("x").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& t = s.at("shown");
  EXPECT_EQ(t.row_trimmed(1), "0:");
  // A screen row holds 80 characters, so the 100 of this overlay split into 80 and 20.
  EXPECT_EQ(t.row_text(2), ruler.substr(0, 80));
  EXPECT_EQ(t.row_trimmed(3), ruler.substr(80));
  EXPECT_EQ(t.row_trimmed(4), "1:");
  EXPECT_EQ(t.row_trimmed(5), overlay_1);
  EXPECT_EQ(t.row_trimmed(6), "");
  // Each command takes three rows, its number and two for the overlay, even when the second stays
  // blank. Command 4 starts at row 1 + 3 * 4 = 13, and the prompt follows the five commands at row
  // 16.
  EXPECT_EQ(t.row_trimmed(13), "4:");
  EXPECT_EQ(t.row_trimmed(16), "Push Any Key To Continue");
}

TEST(StatusShow, ACommandShowsItsMarkersAndEntriesAndKeepsItsOverlay) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(1));
  s.mark("prompt");
  s.keys("1\r");
  s.mark("shown");
  // 7 lies in the range but has no record, while 101 is above the limit of 100; the two get
  // different messages.
  s.keys("x").key(key::f(1)).keys("7\r");
  s.mark("missing");
  s.key(key::f(1)).keys("101\r");
  s.mark("too high");
  s.key(key::f(9));
  s.mark("wrong key");
  s.key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("prompt").row_trimmed(1), "Enter A Status Command Number (0-100):");
  const VirtualTerminal& t = s.at("shown");
  EXPECT_EQ(t.row_trimmed(1), "Status Command Number 1 Has 4 Entries");
  // The markers replace the X fields on the screen only: "word " covers five characters and "rff"
  // three. The comparison with the original file at the end shows that the stored overlay keeps
  // its X fields.
  std::string marked = overlay_1;
  for (const int p : {13, 35, 51}) marked.replace(static_cast<std::size_t>(p), 5, "word ");
  marked.replace(68, 3, "rff");
  EXPECT_EQ(t.row_trimmed(3), marked);
  EXPECT_EQ(t.row_trimmed(6), "Type            Position  Variable Number");
  EXPECT_EQ(t.row_trimmed(8), entry_line("Word", 13, 1));
  EXPECT_EQ(t.row_trimmed(11), entry_line("Read Flag", 68, 33));
  EXPECT_EQ(t.row_trimmed(12), "Push Any Key To Continue");

  EXPECT_EQ(s.at("missing").row_trimmed(1), "Status Command Number 7 Does Not Exist");
  EXPECT_EQ(s.at("missing").row_trimmed(4), menu_first_row);
  EXPECT_EQ(s.at("too high").row_trimmed(1), test::invalid_value);
  // A wrong key leaves this menu for the main menu.
  EXPECT_EQ(s.at("wrong key").row_trimmed(1), test::invalid_key);
  EXPECT_NE(s.text_at("wrong key").find(main_menu_row), std::string::npos);
  // Showing changed nothing, so leaving asks nothing.
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(StatusChange, CreatingAppendsARecordAndEntriesAreAdded) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("5\r");
  s.mark("create question");
  s.keys("y");
  s.mark("overlay question");
  s.keys("n");
  s.mark("no entries");
  // F3 picks the type, then come position 13 and variable 7. The entry is stored in that order as
  // {4, 13, 7}, the type byte being one more than the key's number.
  s.keys("y").key(key::f(3)).keys("13\r").keys("7\r");
  s.mark("one entry");
  s.key(key::f(7));  // beyond the entries: only the bell
  s.mark("after bell");
  // RETURN leaves the entry list, but with fewer than ten entries the editor first offers to add
  // another, which "n" declines.
  s.key(key::ret).keys("n");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("create question").row_trimmed(4), "Status Command Number 5 Does Not Yet Exist");
  EXPECT_EQ(s.at("create question").row_trimmed(6), "Do You Wish To Create One? (Y,N):");
  const VirtualTerminal& o = s.at("overlay question");
  EXPECT_EQ(o.row_trimmed(1), "Status Command Number 5 Has 0 Entries");
  EXPECT_EQ(o.row_text(3), std::string(80, ' '));
  EXPECT_EQ(o.row_trimmed(7), "Do You Wish To Change To The Overlay? <Y,N>:");
  EXPECT_EQ(s.at("no entries").row_trimmed(7), "Status Command Number 5 Has No Entries");
  EXPECT_EQ(s.at("no entries").row_trimmed(10), "Do You Wish To Add A New Entry? <Y,N>:");
  const VirtualTerminal& e = s.at("one entry");
  EXPECT_EQ(e.row_trimmed(3), std::string(13, ' ') + "word");
  EXPECT_EQ(e.row_trimmed(6), "Key  Type            Position  Variable Number");
  EXPECT_EQ(e.row_trimmed(8), entry_line("Word", 13, 7, 0));
  EXPECT_EQ(e.row_trimmed(10),
            "Push One Of The Above Function Keys To Change Or Delete An Entry Above.");
  EXPECT_EQ(s.text_at("after bell"), s.text_at("one entry"));
  EXPECT_EQ(s.at("after bell").bell_count(), s.at("one entry").bell_count() + 1);

  auto records = delivered_records();
  // The new record goes behind the five delivered ones and ahead of the closing 0xFF, so the area
  // grows by 132 bytes and the areas behind it move by as much.
  records.push_back(record_of(5, std::string(80, ' '), {{4, 13, 7}}));
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusChange, EntriesAreDeletedAndChanged) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("1\r").keys("n");
  s.key(key::f(0));
  s.mark("selected");
  s.keys("y");
  s.mark("three left");
  // The deletion has renumbered the entries, so F1 now means the one at position 51, which was F2
  // before. Declining to delete it leads on to changing it.
  s.key(key::f(1)).keys("n");
  s.mark("changing");
  s.key(key::f(8)).keys("20\r").keys("200\r");
  s.key(key::f(2)).keys("n").key(key::f(2)).keys("96\r");  // out of range: nothing changes
  s.key(key::f(2)).keys("n").keys("x");                    // no type key: nothing changes
  s.key(key::ret).keys("n").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("selected").row_trimmed(13), "Entry Number 0 Selected");
  EXPECT_EQ(s.at("selected").row_trimmed(15), "Do You Wish To Delete This Entry? (Y,N):");
  const VirtualTerminal& t = s.at("three left");
  EXPECT_EQ(t.row_trimmed(1), "Status Command Number 1 Has 3 Entries");
  EXPECT_EQ(t.row_trimmed(8), entry_line("Word", 35, 2, 0));
  EXPECT_EQ(t.row_trimmed(10), entry_line("Read Flag", 68, 33, 2));
  EXPECT_EQ(s.at("changing").row_trimmed(12), "Changing Entry Number 1");
  EXPECT_EQ(s.at("changing").row_trimmed(13),
            "Push A Function Key Corresponding To The Status Type:");

  auto records = delivered_records();
  // The entries behind the deleted one moved down by 3 bytes, and the freed fourth place, bytes
  // 110 to 112, must be zero again. Entry 1 has all three of its bytes replaced.
  records[1] = record_of(1, overlay_1, {{4, 35, 2}, {9, 20, 200}, {6, 68, 33}});
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusOverlay, AHundredCharactersWithoutLineFeedShortenByDelete) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("0\r").keys("y");
  s.mark("start");
  s.key(key::s_home);
  s.mark("at end");
  // With 100 characters there is no room for more, so typing and inserting each ring the bell and
  // leave the screen alone.
  s.keys("z").key(key::ichr);
  s.mark("refused");
  // At the end of the overlay, DELETE removes the character before the cursor: position 101
  // becomes 100 and the length 99.
  s.key(key::del);
  s.mark("deleted");
  s.key(key::ret).keys("n").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& t = s.at("start");
  EXPECT_EQ(t.row_trimmed(1), "Editing Status Command Overlay Number 0");
  EXPECT_EQ(t.row_trimmed(3),
            "Use The LEFT ARROW, RIGHT ARROW, HOME, and SHIFT-HOME Keys To Move The Cursor.");
  EXPECT_EQ(t.row_text(10), ruler.substr(0, 80));
  EXPECT_EQ(t.row_trimmed(11), ruler.substr(80));
  EXPECT_EQ(t.row_trimmed(15), "Position: 1, Length: 100");
  EXPECT_EQ(s.at("at end").row_trimmed(15), "Position: 101, Length: 100");
  // Position 101 is offset 100, which is 80 + 20: one row below row 10 and in column 21.
  EXPECT_EQ(s.at("at end").cursor_row(), 11);
  EXPECT_EQ(s.at("at end").cursor_column(), 21);
  EXPECT_EQ(s.text_at("refused"), s.text_at("at end"));
  EXPECT_EQ(s.at("refused").bell_count(), s.at("at end").bell_count() + 2);
  EXPECT_EQ(s.at("deleted").row_trimmed(15), "Position: 100, Length: 99");
  EXPECT_EQ(s.at("deleted").row_trimmed(11), ruler.substr(80, 19));

  auto records = delivered_records();
  // Once shortened to 99 characters, the overlay needs a line feed, which takes byte 100, the
  // place of the deleted character.
  records[0] = record_of(0, ruler.substr(0, 99), {});
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusOverlay, AnEmptyOverlayRingsForMovesAndGrowsByTyping) {
  Scenario s;
  const Bytes empty = record_of(6, "", {});
  // The editor creates blank overlays of 80 spaces, so an empty one has to come from a file. A
  // file for one command leaves out the number and starts with the overlay, here directly with its
  // line feed.
  s.write_file("EMPTY.STA", Bytes(empty.begin() + 1, empty.end()));
  s.start().key(key::f(10)).key(key::f(4)).keys("6\r").keys("empty.sta\r");
  s.key(key::f(2)).keys("6\r").keys("y");
  s.mark("start");
  // With no characters there is nothing to move over, insert before or delete, so each of the
  // three keys rings once.
  s.key(key::right).key(key::f(1)).key(key::del);
  s.mark("rung");
  s.keys("ab");
  s.mark("typed");
  s.key(key::ret).keys("n").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("start").row_trimmed(15), "Position: 1, Length: 0");
  EXPECT_EQ(s.at("start").row_trimmed(10), "");
  EXPECT_EQ(s.at("rung").bell_count(), s.at("start").bell_count() + 3);
  EXPECT_EQ(s.text_at("rung"), s.text_at("start"));
  EXPECT_EQ(s.at("typed").row_trimmed(10), "ab");
  EXPECT_EQ(s.at("typed").row_trimmed(15), "Position: 3, Length: 2");
  EXPECT_EQ(s.at("typed").cursor_column(), 3);

  auto records = delivered_records();
  // Typing at the end moves the line feed along: it was in byte 1 and is now in byte 3, behind
  // "ab".
  records.push_back(record_of(6, "ab", {}));
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusOverlay, EditsAreKeptOnReturnAndDroppedOnBreak) {
  const std::string overlay_3 =
      "Above Header: XXXXX   Below Header: XXXXX   Above Footer: XXXXX   Below Footer: XXXXX";
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("3\r").keys("y");
  // The overlay has 85 characters and 14 are added. Typing stops at 99, because the 100th byte is
  // kept for the line feed.
  s.key(key::s_home).keys("abcdefghijklmn");  // 99 characters now
  s.mark("full");
  s.keys("z").key(key::ichr);
  s.mark("refused");
  // Typing inside the overlay overwrites, so "Q" replaces the first character and the length stays
  // 99. The cursor is then at 2: the first LEFT reaches 1 and the second only rings.
  s.key(key::home).keys("Q").key(key::left).key(key::left);
  s.mark("at one");
  // The first RETURN keeps the overlay, the second leaves the entry list, and "n" declines a new
  // entry.
  s.key(key::del).key(key::right).key(key::ichr).key(key::ret).key(key::ret).keys("n");
  // The same command again: changes abandoned with Ctrl-C stay out of the record.
  s.key(key::f(2)).keys("3\r").keys("y").keys("ZZZ");
  s.device().ctrl_c();
  s.key(key::ret).keys("n");
  s.key(key::ret).key(key::ret);
  s.mark("leaving");
  // Answering "n" returns to the main menu, where F12 can still save the kept edit.
  s.keys("n").key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("full").row_trimmed(15), "Position: 100, Length: 99");
  EXPECT_EQ(s.at("full").row_trimmed(11), overlay_3.substr(80) + "abcdefghijklmn");
  EXPECT_EQ(s.at("full").cursor_row(), 11);
  EXPECT_EQ(s.text_at("refused"), s.text_at("full"));
  EXPECT_EQ(s.at("at one").row_trimmed(15), "Position: 1, Length: 99");
  EXPECT_EQ(s.at("at one").bell_count(), s.at("refused").bell_count() + 1);
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);

  // An abandoned edit alone still counts as a change.
  Scenario t;
  t.start().key(key::f(10)).key(key::f(2)).keys("1\r").keys("y").keys("A");
  t.device().ctrl_c();
  t.key(key::ret).keys("n").key(key::ret).key(key::ret);
  t.mark("asked");
  // Answering "y" leaves without saving, so the file must equal the original.
  t.keys("y");
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(t.at("asked").row_trimmed(1), exit_question);
  EXPECT_EQ(t.read_file("QV.EXE"), t.original());

  auto records = delivered_records();
  // DELETE at position 1 and ICHR with 99 characters rang the bell and changed nothing.
  std::string edited = "Q" + overlay_3.substr(1) + "abcdefghijklmn";
  // Starting from the delivered record keeps its entries, since only the overlay was edited. The
  // 99 new characters also cover the old line feed in byte 86; the new one goes into byte 100.
  records[3] = delivered_record(3);
  std::copy(edited.begin(), edited.end(), records[3].begin() + 1);
  records[3][100] = '\n';
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusFiles, OneCommandAndTheWholeTableAreSavedAndRestored) {
  Scenario s;
  Bytes ten_entries = record_of(0, "TEN", {});
  for (std::size_t k = 0; k < 10; ++k) {
    // Entry k has position 5 + k and variable k, so the tenth is {1, 14, 9} and fills bytes 128 to
    // 130, the last ones before the closing byte.
    const Entry e = {1, static_cast<std::uint8_t>(5 + k), static_cast<std::uint8_t>(k)};
    std::copy(e.begin(), e.end(), ten_entries.begin() + 101 + 3 * static_cast<long>(k));
  }
  const Bytes body(ten_entries.begin() + 1, ten_entries.end());
  s.write_file("QVSTATUS.100", body);
  // One byte short of the 131 that a single command's file holds, so it must be refused.
  s.write_file("WRONG.STA", Bytes(130, 0));
  s.start().key(key::f(10)).key(key::f(3)).keys("1\r");
  s.mark("save prompt");
  s.key(key::ret).key(key::f(3)).keys("100\r");
  s.mark("missing");
  s.key(key::f(4)).keys("100\r");
  s.mark("restore prompt");
  // Asking for 2 straight after 100 shows that no digits of the longer number stay behind in the
  // suggested name.
  s.key(key::ret).key(key::f(3)).keys("2\r");
  s.mark("shorter");
  s.key(key::ret);
  // The refused file must leave command 2 as delivered; the expected table below keeps its record
  // unchanged.
  s.key(key::f(4)).keys("2\r").keys("wrong.sta\r");
  s.mark("wrong");
  s.key(key::f(2)).keys("100\r").keys("n");
  s.mark("ten");
  s.key(key::ret);  // ten entries: no question about adding
  s.mark("back");
  s.key(key::f(5));
  s.mark("save all prompt");
  s.key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("save prompt").row_trimmed(15),
            "Enter File Name For Saving The Status Command: <A:QVSTATUS.1>");
  const Bytes record_1 = delivered_record(1);
  EXPECT_EQ(s.read_file("QVSTATUS.1"), Bytes(record_1.begin() + 1, record_1.end()));
  EXPECT_EQ(s.at("missing").row_trimmed(1), "Status Command Number 100 Does Not Exist");
  EXPECT_NE(s.text_at("restore prompt").find("New Status Command Created"), std::string::npos);
  EXPECT_NE(s.text_at("restore prompt")
                .find("Enter File Name For Reading The Status Command: <A:QVSTATUS.100>"),
            std::string::npos);
  // The number fills the three extension characters and no more.
  EXPECT_NE(s.text_at("shorter").find("<A:QVSTATUS.2>"), std::string::npos);
  EXPECT_EQ(s.at("wrong").row_trimmed(1), "Error Restoring Status Command Buffer");
  EXPECT_EQ(s.at("ten").row_trimmed(1), "Status Command Number 100 Has 10 Entries");
  // Entries are listed from row 8, so the tenth, with key F9, is in row 17.
  EXPECT_EQ(s.at("ten").row_trimmed(17), entry_line("Flag", 14, 9, 9));
  EXPECT_EQ(s.at("back").row_trimmed(1), menu_first_row);
  EXPECT_NE(s.text_at("save all prompt")
                .find("Enter File Name For Saving Status Commands: <A:QVSTATUS.SAV>"),
            std::string::npos);

  auto records = delivered_records();
  Bytes restored = ten_entries;
  // The number comes from what was typed at the prompt, as the file has none.
  restored[0] = 100;
  records.push_back(restored);
  const Bytes table = table_of(records);
  // The file for the whole table is the area itself, numbers and closing 0xFF included: 6 * 132 +
  // 1 = 793 bytes.
  EXPECT_EQ(s.read_file("QVSTATUS.SAV"), table);
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table));
}

TEST(StatusFiles, FailuresAreReported) {
  Scenario s;
  s.write_file("SHORT.SAV", Bytes(100, 0));
  // This file exists but its read comes up short, which earns a stronger message than a file that
  // is not there.
  s.faults().read_short("SHORT.SAV", 10);
  s.start().key(key::f(10)).key(key::f(6)).keys("none.sav\r");
  s.mark("missing");
  s.key(key::f(6)).keys("short.sav\r");
  s.mark("shortened");
  s.faults().fail_writes(true);
  s.key(key::f(5)).key(key::ret);
  s.mark("unsaved");
  s.key(key::f(3)).keys("1\r").key(key::ret);
  s.mark("one unsaved");
  s.key(key::ret).key(key::ret).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("missing").row_trimmed(1), "Error Restoring Status Command Buffer");
  EXPECT_EQ(s.at("shortened").row_trimmed(1),
            "Possibly Fatal Error Restoring Status Command Buffer");
  EXPECT_EQ(s.at("unsaved").row_trimmed(1), "Error Saving Status Command Buffer");
  // Saving one command fails with the same text as saving the whole table, and the menu is shown
  // again below it.
  EXPECT_EQ(s.at("one unsaved").row_trimmed(1), "Error Saving Status Command Buffer");
  EXPECT_EQ(s.at("one unsaved").row_trimmed(4), menu_first_row);
}

TEST(StatusFiles, ADamagedTableIsShownAndChangedInsideItsBounds) {
  // Entry positions up to 255, ten entries with a nonzero closing byte, a number above 100, no
  // closing 0xFF and half a record at the end.
  Bytes wild = record_of(1, "WILD", {{3, 98, 1}, {4, 255, 2}, {12, 5, 3}});
  Bytes full = record_of(2, std::string(100, 'F'), {});
  for (std::size_t k = 0; k < 10; ++k) full[101 + 3 * k] = 9;
  full[131] = 0x77;
  const Bytes high = record_of(150, "HIGH", {});
  // Three whole records of 132 bytes and 60 loose ones make 456 bytes, with nothing marking where
  // the table ends.
  Bytes file = table_of({wild, full, high}, false);
  file.insert(file.end(), 60, 0x05);
  Scenario s;
  s.write_file("BAD.SAV", file);
  s.start().key(key::f(10)).key(key::f(6)).keys("bad.sav\r").key(key::f(0));
  s.mark("overlays");
  s.keys("x").key(key::f(1)).keys("1\r");
  s.mark("wild shown");
  s.keys("x").key(key::f(1)).keys("150\r");
  s.mark("high refused");
  s.key(key::f(2)).keys("2\r").keys("n").key(key::f(9)).keys("y");  // delete the tenth entry
  s.key(key::ret).keys("n");
  s.key(key::f(2)).keys("3\r").keys("y").keys("n").keys("n");  // goes where the sound part ends
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  // Number 150 is listed although no prompt accepts it. The 60 loose bytes are not taken for a
  // fourth record, so the closing prompt follows at row 10.
  EXPECT_EQ(s.at("overlays").row_trimmed(7), "150:");
  EXPECT_EQ(s.at("overlays").row_trimmed(10), "Push Any Key To Continue");
  const VirtualTerminal& w = s.at("wild shown");
  EXPECT_EQ(w.row_trimmed(1), "Status Command Number 1 Has 3 Entries");
  EXPECT_EQ(w.row_trimmed(3), "WILD");  // the markers lie beyond the LF or the overlay
  // Type 12 has no name to show, so this row has a blank type column and 0 for both position and
  // variable.
  EXPECT_EQ(w.row_trimmed(10), std::string(17, ' ') + "    0" + std::string(9, ' ') + "0");
  EXPECT_EQ(s.at("high refused").row_trimmed(1), test::invalid_value);

  Bytes full_after = full;
  // Of the tenth entry only the type, in byte 128, was nonzero. Deleting it clears that byte and
  // must leave the closing 0x77 in byte 131 alone.
  full_after[101 + 27] = 0;
  Bytes expected = table_of({wild, full_after, high}, false);
  const Bytes three = created(3);
  // The new record goes in at offset 396, behind the three whole ones. The loose bytes move back
  // by 132 and are kept, and no closing 0xFF is added.
  expected.insert(expected.end(), three.begin(), three.end());
  expected.insert(expected.end(), 60, 0x05);
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, expected));
}

}  // namespace
}  // namespace qv
