/*
 * Drives the keyboard editor's user key functions with scripted keystrokes and checks both the
 * screens and the bytes saved in QV.EXE. A test opens the editor in a Scenario, types keys and
 * marks screens, calls run(), and only then compares the marks and the file. Two stored structures
 * are checked: a list of 30 two-byte slots in which zero means free, and an area of value records
 * made of slot number, length and keys, normally closed by 0xFF. A record names its key by slot
 * alone, so the list and the area have to change together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editors/keyboard/keyboard_fixture.h"

namespace qv {
namespace {

using test::area_in;
using test::Bytes;
using test::contains;
using test::edat_run;
using test::invalid_key;
using test::open_keyboard;
using test::save_and_leave;
using test::Scenario;

constexpr std::uint16_t user_key_list = 0x380;
const char* const menu_first_row = "F0    Show Command Keys       F5    Change Command Key";

// Reads the 30 two-byte slots from the QV.EXE the session left behind, so the script must have
// saved and run() must have returned before this is called.
Bytes saved_list(const Scenario& s) {
  return edat_run(s, s.read_file("QV.EXE"), user_key_list, 60);
}
// The whole record area. A result of just 0xFF means that no slot has a value, not even an empty
// one.
Bytes saved_values(const Scenario& s) {
  return area_in(s, s.read_file("QV.EXE"), edat::Area::user_keys);
}
// Each key fills both bytes of its slot, and slots not named stay zero: list_with({0x96, 0x9C}) is
// 96 96 9C 9C and then 56 zeros. Pass 0x00 for a free slot between used ones, and at most 30 keys,
// which is what 60 bytes hold.
Bytes list_with(std::initializer_list<std::uint8_t> keys) {
  Bytes list(60, 0);
  std::size_t slot = 0;
  for (const std::uint8_t k : keys) {
    list[2 * slot] = list[2 * slot + 1] = k;
    ++slot;
  }
  return list;
}

TEST(UserKeys, AddedIntoTheLowestFreeSlotAndDeleted) {
  Scenario s;
  open_keyboard(s).key(key::f(4)).mark("delivered").key(key::ret);
  // F5 into slot 3
  s.key(key::f(9)).mark("prompt").key(key::f(5)).mark("not a user key").key(key::ret).mark("added");
  s.keys({key::f(9), key::f(1)}).mark("small menu").key(key::f(0));  // F1 leaves slot 1
  s.keys({key::f(9), key::f(6), key::ret, key::f(4)}).mark("list").key(key::ret);  // F6 takes it
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(
      s.text_at("delivered"),
      "Key      Length\nF0          0\nF1          0\nKey 1       0\n\nPush Any Key To Continue");
  const VirtualTerminal& prompt = s.at("prompt");
  EXPECT_EQ(prompt.row_trimmed(1), menu_first_row);  // the prompt stands below the menu
  EXPECT_EQ(prompt.row_trimmed(11), "Push The User Key You Wish To Display Or Modify:");
  EXPECT_EQ(s.text_at("not a user key"),
            "F5      Is Not Now A User Key\n\nPush RETURN To Set It, Push Any Other Key To Abort");
  EXPECT_EQ(s.at("added").row_trimmed(1), "User Key Added");
  EXPECT_EQ(s.at("added").row_trimmed(3), menu_first_row);
  EXPECT_EQ(s.text_at("small menu"),
            "F1      Is Already A User Key, Length Is Zero\n\nF0    Delete This User Key\nF1    "
            "Delete Default Value\nF2    Change Default Value\n\nRETURN  Make No Change");
  EXPECT_EQ(
      s.text_at("list"),
      "Key      Length\nF0          0\nF6          0\nKey 1       0\nF5          0\n\nPush Any "
      "Key To Continue");
  // In slot order: F0 is 0x96, F6 is 0x9C in the slot F1 gave up, Key 1 is 0xB1 and F5 is 0x9B.
  // The list screen above follows the same order, not the order of adding.
  EXPECT_EQ(saved_list(s), list_with({0x96, 0x9C, 0xB1, 0x9B}));
  EXPECT_EQ(saved_values(s), Bytes{0xFF});
}

TEST(UserKeys, DefaultValueIsAddedChangedEmptiedAndRemoved) {
  Scenario s;
  open_keyboard(s).keys({key::f(9), key::f(0), key::f(2)}).mark("editing").keys("abc");
  s.mark("typed").key(key::ret).key(key::f(4)).mark("list").key(key::ret);
  // The edit opens with the old value, so the line is deleted first; RETURN on the empty line then
  // stores length 0 instead of dropping the record.
  s.keys({key::f(9), key::f(0)}).mark("small menu").key(key::f(2)).key(key::delline).key(key::ret);
  s.key(key::f(4)).mark("emptied").key(key::ret);
  // Goes back to the main menu, saves with F12 and enters the editor again with F3, so the empty
  // value has been through a save before it is deleted.
  s.key(key::ret).key(key::f(12)).key(key::f(3));
  s.keys({key::f(9), key::f(0)}).mark("empty value").key(key::f(1));
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  // The editor's help stands from row 3, the string from row 11.
  const VirtualTerminal& editing = s.at("editing");
  EXPECT_EQ(editing.row_trimmed(3), "The following are special keys:");
  // The cursor marker stands behind the last key.
  EXPECT_EQ(s.at("typed").row_trimmed(11), "a       b       c      h");
  EXPECT_TRUE(contains(s.text_at("list"), "\nF0          3\n"));
  const VirtualTerminal& shown = s.at("small menu");
  EXPECT_EQ(shown.row_trimmed(1), "F0      Is Already A User Key, Length Is 3");
  EXPECT_EQ(shown.row_trimmed(3), "Current Setting:");
  EXPECT_EQ(shown.row_trimmed(4), "a       b       c");
  EXPECT_EQ(shown.row_trimmed(6), "F0    Delete This User Key");
  // An empty value is a record of length 0.
  EXPECT_TRUE(contains(s.text_at("emptied"), "\nF0          0\n"));
  EXPECT_EQ(s.at("empty value").row_trimmed(1), "F0      Is Already A User Key, Length Is Zero");
  // F1 removes the record itself. An empty value still in place would read 00 00 FF.
  EXPECT_EQ(saved_values(s), Bytes{0xFF});
  EXPECT_EQ(saved_list(s), list_with({0x96, 0x97, 0xB1}));
}

TEST(UserKeys, ValuesAreStoredAsRecordsOfTheirSlot) {
  // Three saves: after a value for F0, after emptying it, after a value for Key 1.
  Scenario s;
  // ESC and two hex digits enter one key by its code, so the value is F7 (0x9D) and 0x1B: slot 0,
  // length 2.
  open_keyboard(s).keys({key::f(9), key::f(0), key::f(2), key::f(7), key::esc, '1', 'b'});
  s.key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(saved_values(s), (Bytes{0x00, 0x02, 0x9D, 0x1B, 0xFF}));

  Scenario t;
  // RETURN at once gives F0 an empty value, which still takes a two-byte record, 00 00. Key 1 sits
  // in slot 2, so its record starts with 02.
  open_keyboard(t).keys({key::f(9), key::f(0), key::f(2), key::ret});
  t.keys({key::f(9), key::keypad(1), key::f(2), 'z', key::ret});
  save_and_leave(t);
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(saved_values(t), (Bytes{0x00, 0x00, 0x02, 0x01, 'z', 0xFF}));

  // Deleting the user key takes its record: the area shrinks by its length + 2.
  Scenario u;
  // Slot 2 comes before slot 0 here, so a record must be found by its slot number and not by its
  // position. F0's record is the four bytes 00 02 'x' 'y'.
  u.write_file("QVUSERK.SAV", {0x02, 0x01, 'z', 0x00, 0x02, 'x', 'y', 0xFF});
  // F10, F10, RETURN, RETURN loads QVUSERK.SAV and ends in the keyboard menu, ready for F9.
  open_keyboard(u).keys({key::f(10), key::f(10), key::ret, key::ret});
  u.keys({key::f(9), key::f(0)}).mark("small menu").key(key::f(0));
  save_and_leave(u);
  EXPECT_EQ(u.run(), exit_status::normal);
  EXPECT_EQ(u.at("small menu").row_trimmed(1), "F0      Is Already A User Key, Length Is 2");
  EXPECT_EQ(u.at("small menu").row_trimmed(4), "x       y");
  EXPECT_EQ(saved_values(u), (Bytes{0x02, 0x01, 'z', 0xFF}));
  // The freed slot is zeroed in place. Moving the later keys down would leave Key 1's record,
  // still marked 02, pointing at the wrong slot.
  EXPECT_EQ(saved_list(u), list_with({0x00, 0x97, 0xB1}));
}

TEST(UserKeys, RefusalsAndAbortsChangeNothing) {
  Scenario s;
  open_keyboard(s).mark("menu");
  s.keys({key::f(9), 'x'}).mark("text");                            // text is refused
  s.keys({key::f(9), key::null}).mark("null");                      // Null marks a free slot
  s.key(key::f(9)).ctrl_c().mark("ctrl-c");                         // Ctrl-C leaves
  // Unlike 'x', '~' is accepted as a possible user key and reaches the question.
  s.keys({key::f(9), '~'}).mark("tilde").key('n').mark("aborted");  // any other key aborts
  s.keys({key::f(9), key::f(1), key::f(3)}).mark("no entry");       // of the small menu
  s.keys({key::f(9), key::f(1), key::ret}).mark("no change");       // RETURN
  s.keys({key::f(9), key::f(1), key::f(2), 'q'}).ctrl_c().mark("edit broken off");
  s.key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("text").row_trimmed(1), invalid_key);
  EXPECT_EQ(s.at("text").row_trimmed(3), menu_first_row);
  EXPECT_EQ(s.at("null").row_trimmed(1), invalid_key);
  EXPECT_EQ(s.text_at("ctrl-c"), s.text_at("menu"));
  EXPECT_EQ(s.at("tilde").row_trimmed(1), "~       Is Not Now A User Key");
  EXPECT_EQ(s.text_at("aborted"), s.text_at("menu"));
  EXPECT_EQ(s.at("no entry").row_trimmed(1), invalid_key);
  // RETURN in the small menu leaves its screen standing: the keyboard menu follows below it.
  const VirtualTerminal& below = s.at("no change");
  EXPECT_EQ(below.row_trimmed(1), "F1      Is Already A User Key, Length Is Zero");
  // The small menu fills rows 1 to 7, from its heading to the RETURN line; row 8 is blank and the
  // keyboard menu starts in row 9.
  EXPECT_EQ(below.row_trimmed(9), menu_first_row);
  EXPECT_EQ(s.text_at("edit broken off"), s.text_at("menu"));
  // Nothing is saved in this session, so the absence of this question is the check that no step
  // counted as a change.
  EXPECT_FALSE(contains(s.device().output_text(), "Exit Without Saving"));
}

TEST(UserKeys, ThirtyUserKeysAreTheMost) {
  Scenario s;
  for (std::uint16_t slot = 0; slot < 30; ++slot) {
    // Fills the slots with 0xC0 to 0xDD. None is zero, so no slot is free, and none is F5 (0x9B),
    // so F5 counts as a new key.
    test::poke(s, static_cast<std::uint16_t>(user_key_list + 2 * slot),
               static_cast<std::uint8_t>(0xC0 + slot));
  }
  open_keyboard(s).keys({key::f(9), key::f(5)}).mark("refused").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Too Many User Keys To Add New One");
  EXPECT_EQ(s.at("refused").row_attributes(1).substr(0, 33), std::string(33, 'r'));
  EXPECT_EQ(s.at("refused").row_trimmed(2), menu_first_row);
}

TEST(UserKeys, ALongerRestoredValueKeepsItsFirstHundredKeys) {
  Scenario s;
  Bytes values = {0x00, 150};
  // The codes repeat every 20 keys, which makes a position recognisable: key 100 has index 99, and
  // 99 % 20 = 19 gives 0x93.
  for (int k = 0; k < 150; ++k) values.push_back(static_cast<std::uint8_t>(0x80 + k % 20));
  values.push_back(0xFF);
  s.write_file("QVUSERK.SAV", values);
  open_keyboard(s).keys({key::f(10), key::f(10), key::ret, key::ret});
  // No RETURN follows F2, because the edit ends by itself; the next key is already the first one
  // of save_and_leave.
  s.keys({key::f(9), key::f(0)}).mark("small menu").key(key::f(2));
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& shown = s.at("small menu");
  EXPECT_EQ(shown.row_trimmed(1), "F0      Is Already A User Key, Length Is 150");
  EXPECT_EQ(shown.row_trimmed(4).substr(0, 16), "80 Hex  81 Hex  ");
  // A key takes 8 columns, so column 72 is the tenth cell. Rows 4 to 13 show 100 keys, although
  // the heading gives the stored length of 150.
  EXPECT_EQ(shown.row_trimmed(13).substr(72), "93 Hex");  // ten rows of ten
  EXPECT_EQ(shown.row_trimmed(16), "F0    Delete This User Key");
  // The edit starts at the editor's limit and ends at once.
  EXPECT_TRUE(contains(s.device().output_text(),
                       "\a"
                       "Maximum String Length Reached"));
  // Slot byte, length byte and the first 100 keys make 102 bytes; the length is then corrected and
  // the end mark added.
  Bytes expected(values.begin(), values.begin() + 102);
  expected[1] = 100;
  expected.push_back(0xFF);
  EXPECT_EQ(saved_values(s), expected);
}

// Values from files made elsewhere: shown as far as they are sound, never read past the area.
struct Restored {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  Bytes file;
  std::string f0_length;           // the row of F0 in the list
  std::vector<std::uint8_t> keys;  // then typed at F9
  Bytes after;
};

class RestoredValues : public testing::TestWithParam<Restored> {};

TEST_P(RestoredValues, StayInsideTheArea) {
  const Restored& r = GetParam();
  Scenario s;
  s.write_file("QVUSERK.SAV", r.file);
  open_keyboard(s).keys({key::f(10), key::f(10), key::ret, key::ret, key::f(4)}).mark("list");
  s.key(key::ret);
  s.key(key::f(9));
  // A row's keys must end in the keyboard menu, where save_and_leave begins.
  for (const std::uint8_t k : r.keys) s.key(k);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("list").row_trimmed(2), r.f0_length);
  EXPECT_EQ(saved_values(s), r.after);
}

// In NoEndMark the walk ends after three bytes, and the new record is added there without an 0xFF.
// In CutShort the record claims five keys but two bytes follow, so the walk ends at its start and
// the new record goes in front of it, leaving the old bytes behind. LoneByte has a slot but no
// length, and deleting leaves it alone. In ForAFreeSlot, F5 takes slot 3 and drops the record 03
// 02 41 42, while the one for slot 0x1D stays.
INSTANTIATE_TEST_SUITE_P(
    Files, RestoredValues,
    testing::Values(
        // A new value goes where the walk ended.
        Restored{"NoEndMark",
                 {0x00, 0x01, 0x41},
                 "F0          1",
                 {key::f(1), key::f(2), 'b', key::ret},
                 {0x00, 0x01, 0x41, 0x01, 0x01, 'b'}},
        Restored{"CutShort",
                 {0x00, 0x05, 0x41, 0xFF},
                 "F0          0",
                 {key::f(0), key::f(2), 'b', key::ret},
                 {0x00, 0x01, 'b', 0x00, 0x05, 0x41, 0xFF}},
        Restored{"LoneByte", {0x00}, "F0          0", {key::f(0), key::f(1)}, {0x00}},
        Restored{
            "Empty", {}, "F0          0", {key::f(0), key::f(2), 'b', key::ret}, {0x00, 0x01, 'b'}},
        // Two records of one slot: the first is its value; deleting the value takes both.
        Restored{"TwoForOneSlot",
                 {0x00, 0x01, 0x41, 0x00, 0x02, 0x42, 0x43, 0xFF},
                 "F0          1",
                 {key::f(0), key::f(1)},
                 {0xFF}},
        // A key added to a slot keeps no value a file left there.
        Restored{"ForAFreeSlot",
                 {0x03, 0x02, 0x41, 0x42, 0x1D, 0x01, 0x41, 0xFF},
                 "F0          0",
                 {key::f(5), key::ret},
                 {0x1D, 0x01, 0x41, 0xFF}}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace qv
