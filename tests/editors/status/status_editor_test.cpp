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
constexpr std::size_t record_length = 132;
const std::string menu_first_row = "F0    Show Status Command Overlays";
const std::string main_menu_row = "F0     Change Flags";

const std::string ruler =
    "----+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8"
    "----+----9----+----0";
const std::string overlay_1 =
    "Left Margin: XXXXX   Right Margin: XXXXX   INDENT: XXXXX   JUSTIFY: XXX";

Bytes record_of(std::uint8_t number, const std::string& overlay,
                const std::vector<Entry>& entries) {
  Bytes r(record_length, 0);
  r[0] = number;
  std::copy(overlay.begin(), overlay.end(), r.begin() + 1);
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

Bytes table_of(const std::vector<Bytes>& records, bool closed = true) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  if (closed) out.push_back(0xFF);
  return out;
}

std::vector<Bytes> delivered_records() {
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < 5; ++i) records.push_back(delivered_record(i));
  return records;
}

Bytes created(std::uint8_t number) {
  return record_of(number, std::string(80, ' '), {});
}

std::string entry_line(const std::string& type, int position, int variable, int key = -1) {
  auto right = [](int v) {
    const std::string n = std::to_string(v);
    return std::string(5 - n.size(), ' ') + n;
  };
  std::string line = key >= 0 ? "F" + std::to_string(key) + "   " : "";
  line += type + std::string(15 - type.size(), ' ') + "  " + right(position) + "     " +
          right(variable);
  return line;
}

std::size_t next_key(Scenario& s) {
  return s.device().keys_left();
}

TEST(StatusShow, OverlaysAreListedOnTwoLinesEach) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(0));
  const std::size_t shown = next_key(s);
  s.keys("x").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& t = s.at_key(shown);
  EXPECT_EQ(t.row_trimmed(1), "0:");
  EXPECT_EQ(t.row_text(2), ruler.substr(0, 80));
  EXPECT_EQ(t.row_trimmed(3), ruler.substr(80));
  EXPECT_EQ(t.row_trimmed(4), "1:");
  EXPECT_EQ(t.row_trimmed(5), overlay_1);
  EXPECT_EQ(t.row_trimmed(6), "");
  EXPECT_EQ(t.row_trimmed(13), "4:");
  EXPECT_EQ(t.row_trimmed(16), "Push Any Key To Continue");
}

TEST(StatusShow, ACommandShowsItsMarkersAndEntriesAndKeepsItsOverlay) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(1));
  const std::size_t prompt = next_key(s);
  s.keys("1\r");
  const std::size_t shown = next_key(s);
  s.keys("x").key(key::f(1)).keys("7\r");
  const std::size_t missing = next_key(s);
  s.key(key::f(1)).keys("101\r");
  const std::size_t too_high = next_key(s);
  s.key(key::f(9));
  const std::size_t wrong_key = next_key(s);
  s.key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(prompt).row_trimmed(1), "Enter A Status Command Number (0-100):");
  const VirtualTerminal& t = s.at_key(shown);
  EXPECT_EQ(t.row_trimmed(1), "Status Command Number 1 Has 4 Entries");
  std::string marked = overlay_1;
  for (const int p : {13, 35, 51}) marked.replace(static_cast<std::size_t>(p), 5, "word ");
  marked.replace(68, 3, "rff");
  EXPECT_EQ(t.row_trimmed(3), marked);
  EXPECT_EQ(t.row_trimmed(6), "Type            Position  Variable Number");
  EXPECT_EQ(t.row_trimmed(8), entry_line("Word", 13, 1));
  EXPECT_EQ(t.row_trimmed(11), entry_line("Read Flag", 68, 33));
  EXPECT_EQ(t.row_trimmed(12), "Push Any Key To Continue");

  EXPECT_EQ(s.at_key(missing).row_trimmed(1), "Status Command Number 7 Does Not Exist");
  EXPECT_EQ(s.at_key(missing).row_trimmed(4), menu_first_row);
  EXPECT_EQ(s.at_key(too_high).row_trimmed(1), "Invalid Value");
  // A wrong key leaves this menu for the main menu.
  EXPECT_EQ(s.at_key(wrong_key).row_trimmed(1), test::invalid_key);
  EXPECT_NE(s.text_at_key(wrong_key).find(main_menu_row), std::string::npos);
  // Showing changed nothing, so leaving asks nothing.
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(StatusChange, CreatingAppendsARecordAndEntriesAreAdded) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("5\r");
  const std::size_t create_question = next_key(s);
  s.keys("y");
  const std::size_t overlay_question = next_key(s);
  s.keys("n");
  const std::size_t no_entries = next_key(s);
  s.keys("y").key(key::f(3)).keys("13\r").keys("7\r");
  const std::size_t one_entry = next_key(s);
  s.key(key::f(7));  // beyond the entries: only the bell
  const std::size_t after_bell = next_key(s);
  s.key(key::ret).keys("n");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(create_question).row_trimmed(4), "Status Command Number 5 Does Not Yet Exist");
  EXPECT_EQ(s.at_key(create_question).row_trimmed(6), "Do You Wish To Create One? (Y,N):");
  const VirtualTerminal& o = s.at_key(overlay_question);
  EXPECT_EQ(o.row_trimmed(1), "Status Command Number 5 Has 0 Entries");
  EXPECT_EQ(o.row_text(3), std::string(80, ' '));
  EXPECT_EQ(o.row_trimmed(7), "Do You Wish To Change To The Overlay? <Y,N>:");
  EXPECT_EQ(s.at_key(no_entries).row_trimmed(7), "Status Command Number 5 Has No Entries");
  EXPECT_EQ(s.at_key(no_entries).row_trimmed(10), "Do You Wish To Add A New Entry? <Y,N>:");
  const VirtualTerminal& e = s.at_key(one_entry);
  EXPECT_EQ(e.row_trimmed(3), std::string(13, ' ') + "word");
  EXPECT_EQ(e.row_trimmed(6), "Key  Type            Position  Variable Number");
  EXPECT_EQ(e.row_trimmed(8), entry_line("Word", 13, 7, 0));
  EXPECT_EQ(e.row_trimmed(10),
            "Push One Of The Above Function Keys To Change Or Delete An Entry Above.");
  EXPECT_EQ(s.text_at_key(after_bell), s.text_at_key(one_entry));
  EXPECT_EQ(s.at_key(after_bell).bell_count(), s.at_key(one_entry).bell_count() + 1);

  auto records = delivered_records();
  records.push_back(record_of(5, std::string(80, ' '), {{4, 13, 7}}));
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusChange, EntriesAreDeletedAndChanged) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("1\r").keys("n");
  s.key(key::f(0));
  const std::size_t selected = next_key(s);
  s.keys("y");
  const std::size_t three_left = next_key(s);
  s.key(key::f(1)).keys("n");
  const std::size_t changing = next_key(s);
  s.key(key::f(8)).keys("20\r").keys("200\r");
  s.key(key::f(2)).keys("n").key(key::f(2)).keys("96\r");  // out of range: nothing changes
  s.key(key::f(2)).keys("n").keys("x");                    // no type key: nothing changes
  s.key(key::ret).keys("n").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(selected).row_trimmed(13), "Entry Number 0 Selected");
  EXPECT_EQ(s.at_key(selected).row_trimmed(15), "Do You Wish To Delete This Entry? (Y,N):");
  const VirtualTerminal& t = s.at_key(three_left);
  EXPECT_EQ(t.row_trimmed(1), "Status Command Number 1 Has 3 Entries");
  EXPECT_EQ(t.row_trimmed(8), entry_line("Word", 35, 2, 0));
  EXPECT_EQ(t.row_trimmed(10), entry_line("Read Flag", 68, 33, 2));
  EXPECT_EQ(s.at_key(changing).row_trimmed(12), "Changing Entry Number 1");
  EXPECT_EQ(s.at_key(changing).row_trimmed(13),
            "Push A Function Key Corresponding To The Status Type:");

  auto records = delivered_records();
  records[1] = record_of(1, overlay_1, {{4, 35, 2}, {9, 20, 200}, {6, 68, 33}});
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusOverlay, AHundredCharactersWithoutLineFeedShortenByDelete) {
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("0\r").keys("y");
  const std::size_t start = next_key(s);
  s.key(key::s_home);
  const std::size_t at_end = next_key(s);
  s.keys("z").key(key::ichr);
  const std::size_t refused = next_key(s);
  s.key(key::del);
  const std::size_t deleted = next_key(s);
  s.key(key::ret).keys("n").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& t = s.at_key(start);
  EXPECT_EQ(t.row_trimmed(1), "Editing Status Command Overlay Number 0");
  EXPECT_EQ(t.row_trimmed(3),
            "Use The LEFT ARROW, RIGHT ARROW, HOME, and SHIFT-HOME Keys To Move The Cursor.");
  EXPECT_EQ(t.row_text(10), ruler.substr(0, 80));
  EXPECT_EQ(t.row_trimmed(11), ruler.substr(80));
  EXPECT_EQ(t.row_trimmed(15), "Position: 1, Length: 100");
  EXPECT_EQ(s.at_key(at_end).row_trimmed(15), "Position: 101, Length: 100");
  EXPECT_EQ(s.at_key(at_end).cursor_row(), 11);
  EXPECT_EQ(s.at_key(at_end).cursor_column(), 21);
  EXPECT_EQ(s.text_at_key(refused), s.text_at_key(at_end));
  EXPECT_EQ(s.at_key(refused).bell_count(), s.at_key(at_end).bell_count() + 2);
  EXPECT_EQ(s.at_key(deleted).row_trimmed(15), "Position: 100, Length: 99");
  EXPECT_EQ(s.at_key(deleted).row_trimmed(11), ruler.substr(80, 19));

  auto records = delivered_records();
  records[0] = record_of(0, ruler.substr(0, 99), {});
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusOverlay, AnEmptyOverlayRingsForMovesAndGrowsByTyping) {
  Scenario s;
  const Bytes empty = record_of(6, "", {});
  s.write_file("EMPTY.STA", Bytes(empty.begin() + 1, empty.end()));
  s.start().key(key::f(10)).key(key::f(4)).keys("6\r").keys("empty.sta\r");
  s.key(key::f(2)).keys("6\r").keys("y");
  const std::size_t start = next_key(s);
  s.key(key::right).key(key::f(1)).key(key::del);
  const std::size_t rung = next_key(s);
  s.keys("ab");
  const std::size_t typed = next_key(s);
  s.key(key::ret).keys("n").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at_key(start).row_trimmed(15), "Position: 1, Length: 0");
  EXPECT_EQ(s.at_key(start).row_trimmed(10), "");
  EXPECT_EQ(s.at_key(rung).bell_count(), s.at_key(start).bell_count() + 3);
  EXPECT_EQ(s.text_at_key(rung), s.text_at_key(start));
  EXPECT_EQ(s.at_key(typed).row_trimmed(10), "ab");
  EXPECT_EQ(s.at_key(typed).row_trimmed(15), "Position: 3, Length: 2");
  EXPECT_EQ(s.at_key(typed).cursor_column(), 3);

  auto records = delivered_records();
  records.push_back(record_of(6, "ab", {}));
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusOverlay, EditsAreKeptOnReturnAndDroppedOnBreak) {
  const std::string overlay_3 =
      "Above Header: XXXXX   Below Header: XXXXX   Above Footer: XXXXX   Below Footer: XXXXX";
  Scenario s;
  s.start().key(key::f(10)).key(key::f(2)).keys("3\r").keys("y");
  s.key(key::s_home).keys("abcdefghijklmn");  // 99 characters now
  const std::size_t full = next_key(s);
  s.keys("z").key(key::ichr);
  const std::size_t refused = next_key(s);
  s.key(key::home).keys("Q").key(key::left).key(key::left);
  const std::size_t at_one = next_key(s);
  s.key(key::del).key(key::right).key(key::ichr).key(key::ret).key(key::ret).keys("n");
  // The same command again: changes abandoned with Ctrl-C stay out of the record.
  s.key(key::f(2)).keys("3\r").keys("y").keys("ZZZ");
  s.device().ctrl_c();
  s.key(key::ret).keys("n");
  s.key(key::ret).key(key::ret);
  const std::size_t leaving = next_key(s);
  s.keys("n").key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(full).row_trimmed(15), "Position: 100, Length: 99");
  EXPECT_EQ(s.at_key(full).row_trimmed(11), overlay_3.substr(80) + "abcdefghijklmn");
  EXPECT_EQ(s.at_key(full).cursor_row(), 11);
  EXPECT_EQ(s.text_at_key(refused), s.text_at_key(full));
  EXPECT_EQ(s.at_key(at_one).row_trimmed(15), "Position: 1, Length: 99");
  EXPECT_EQ(s.at_key(at_one).bell_count(), s.at_key(refused).bell_count() + 1);
  EXPECT_EQ(s.at_key(leaving).row_trimmed(1), exit_question);

  // An abandoned edit alone still counts as a change.
  Scenario t;
  t.start().key(key::f(10)).key(key::f(2)).keys("1\r").keys("y").keys("A");
  t.device().ctrl_c();
  t.key(key::ret).keys("n").key(key::ret).key(key::ret);
  const std::size_t asked = next_key(t);
  t.keys("y");
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(t.at_key(asked).row_trimmed(1), exit_question);
  EXPECT_EQ(t.read_file("QV.EXE"), t.original());

  auto records = delivered_records();
  // DELETE at position 1 and ICHR with 99 characters rang the bell and changed nothing.
  std::string edited = "Q" + overlay_3.substr(1) + "abcdefghijklmn";
  records[3] = delivered_record(3);
  std::copy(edited.begin(), edited.end(), records[3].begin() + 1);
  records[3][100] = '\n';
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table_of(records)));
}

TEST(StatusFiles, OneCommandAndTheWholeTableAreSavedAndRestored) {
  Scenario s;
  Bytes ten_entries = record_of(0, "TEN", {});
  for (std::size_t k = 0; k < 10; ++k) {
    const Entry e = {1, static_cast<std::uint8_t>(5 + k), static_cast<std::uint8_t>(k)};
    std::copy(e.begin(), e.end(), ten_entries.begin() + 101 + 3 * static_cast<long>(k));
  }
  const Bytes body(ten_entries.begin() + 1, ten_entries.end());
  s.write_file("QVSTATUS.100", body);
  s.write_file("WRONG.STA", Bytes(130, 0));
  s.start().key(key::f(10)).key(key::f(3)).keys("1\r");
  const std::size_t save_prompt = next_key(s);
  s.key(key::ret).key(key::f(3)).keys("100\r");
  const std::size_t missing = next_key(s);
  s.key(key::f(4)).keys("100\r");
  const std::size_t restore_prompt = next_key(s);
  s.key(key::ret).key(key::f(3)).keys("2\r");
  const std::size_t shorter = next_key(s);
  s.key(key::ret);
  s.key(key::f(4)).keys("2\r").keys("wrong.sta\r");
  const std::size_t wrong = next_key(s);
  s.key(key::f(2)).keys("100\r").keys("n");
  const std::size_t ten = next_key(s);
  s.key(key::ret);  // ten entries: no question about adding
  const std::size_t back = next_key(s);
  s.key(key::f(5));
  const std::size_t save_all_prompt = next_key(s);
  s.key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(save_prompt).row_trimmed(15),
            "Enter File Name For Saving The Status Command: <A:QVSTATUS.1>");
  const Bytes record_1 = delivered_record(1);
  EXPECT_EQ(s.read_file("QVSTATUS.1"), Bytes(record_1.begin() + 1, record_1.end()));
  EXPECT_EQ(s.at_key(missing).row_trimmed(1), "Status Command Number 100 Does Not Exist");
  EXPECT_NE(s.text_at_key(restore_prompt).find("New Status Command Created"), std::string::npos);
  EXPECT_NE(s.text_at_key(restore_prompt)
                .find("Enter File Name For Reading The Status Command: <A:QVSTATUS.100>"),
            std::string::npos);
  // The number fills the three extension characters and no more.
  EXPECT_NE(s.text_at_key(shorter).find("<A:QVSTATUS.2>"), std::string::npos);
  EXPECT_EQ(s.at_key(wrong).row_trimmed(1), "Error Restoring Status Command Buffer");
  EXPECT_EQ(s.at_key(ten).row_trimmed(1), "Status Command Number 100 Has 10 Entries");
  EXPECT_EQ(s.at_key(ten).row_trimmed(17), entry_line("Flag", 14, 9, 9));
  EXPECT_EQ(s.at_key(back).row_trimmed(1), menu_first_row);
  EXPECT_NE(s.text_at_key(save_all_prompt)
                .find("Enter File Name For Saving Status Commands: <A:QVSTATUS.SAV>"),
            std::string::npos);

  auto records = delivered_records();
  Bytes restored = ten_entries;
  restored[0] = 100;
  records.push_back(restored);
  const Bytes table = table_of(records);
  EXPECT_EQ(s.read_file("QVSTATUS.SAV"), table);
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, table));
}

TEST(StatusFiles, FailuresAreReported) {
  Scenario s;
  s.write_file("SHORT.SAV", Bytes(100, 0));
  s.faults().read_short("SHORT.SAV", 10);
  s.start().key(key::f(10)).key(key::f(6)).keys("none.sav\r");
  const std::size_t missing = next_key(s);
  s.key(key::f(6)).keys("short.sav\r");
  const std::size_t shortened = next_key(s);
  s.faults().fail_writes(true);
  s.key(key::f(5)).key(key::ret);
  const std::size_t unsaved = next_key(s);
  s.key(key::f(3)).keys("1\r").key(key::ret);
  const std::size_t one_unsaved = next_key(s);
  s.key(key::ret).key(key::ret).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at_key(missing).row_trimmed(1), "Error Restoring Status Command Buffer");
  EXPECT_EQ(s.at_key(shortened).row_trimmed(1),
            "Possibly Fatal Error Restoring Status Command Buffer");
  EXPECT_EQ(s.at_key(unsaved).row_trimmed(1), "Error Saving Status Command Buffer");
  EXPECT_EQ(s.at_key(one_unsaved).row_trimmed(1), "Error Saving Status Command Buffer");
  EXPECT_EQ(s.at_key(one_unsaved).row_trimmed(4), menu_first_row);
}

TEST(StatusFiles, ADamagedTableIsShownAndChangedInsideItsBounds) {
  // Entry positions up to 255, ten entries with a nonzero closing byte, a number above 100, no
  // closing 0xFF and half a record at the end.
  Bytes wild = record_of(1, "WILD", {{3, 98, 1}, {4, 255, 2}, {12, 5, 3}});
  Bytes full = record_of(2, std::string(100, 'F'), {});
  for (std::size_t k = 0; k < 10; ++k) full[101 + 3 * k] = 9;
  full[131] = 0x77;
  const Bytes high = record_of(150, "HIGH", {});
  Bytes file = table_of({wild, full, high}, false);
  file.insert(file.end(), 60, 0x05);
  Scenario s;
  s.write_file("BAD.SAV", file);
  s.start().key(key::f(10)).key(key::f(6)).keys("bad.sav\r").key(key::f(0));
  const std::size_t overlays = next_key(s);
  s.keys("x").key(key::f(1)).keys("1\r");
  const std::size_t wild_shown = next_key(s);
  s.keys("x").key(key::f(1)).keys("150\r");
  const std::size_t high_refused = next_key(s);
  s.key(key::f(2)).keys("2\r").keys("n").key(key::f(9)).keys("y");  // delete the tenth entry
  s.key(key::ret).keys("n");
  s.key(key::f(2)).keys("3\r").keys("y").keys("n").keys("n");  // goes where the sound part ends
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(overlays).row_trimmed(7), "150:");
  EXPECT_EQ(s.at_key(overlays).row_trimmed(10), "Push Any Key To Continue");
  const VirtualTerminal& w = s.at_key(wild_shown);
  EXPECT_EQ(w.row_trimmed(1), "Status Command Number 1 Has 3 Entries");
  EXPECT_EQ(w.row_trimmed(3), "WILD");  // the markers lie beyond the LF or the overlay
  EXPECT_EQ(w.row_trimmed(10), std::string(17, ' ') + "    0" + std::string(9, ' ') + "0");
  EXPECT_EQ(s.at_key(high_refused).row_trimmed(1), "Invalid Value");

  Bytes full_after = full;
  full_after[101 + 27] = 0;
  Bytes expected = table_of({wild, full_after, high}, false);
  const Bytes three = created(3);
  expected.insert(expected.end(), three.begin(), three.end());
  expected.insert(expected.end(), 60, 0x05);
  EXPECT_EQ(test::saved_region(s), test::with_area(s, status_area, expected));
}

}  // namespace
}  // namespace qv
