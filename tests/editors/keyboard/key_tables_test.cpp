/*
 * Shows and changes the four key tables from the keyboard menu and checks the screens, the raw
 * output and the tables in the saved QV.EXE. Entries are three bytes, a key and its number with
 * the low byte first, and a 0 closes the table. The show tests compare the layout of five entries
 * to a line. The change tests take the delivered table, make the same change in memory and compare
 * it with the saved area, so a stray byte elsewhere in that table also fails. Marks are read after
 * run() has played the whole script.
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
using test::invalid_key;
using test::open_keyboard;
using test::save_and_leave;
using test::Scenario;
using namespace std::string_literals;

const char* const keyboard_menu =
    "F0    Show Command Keys       F5    Change Command Key\n"
    "F1    Show ESC Command Keys   F6    Change ESC Command Key\n"
    "F2    Show Screen Keys        F7    Change Screen Key\n"
    "F3    Show ESC Screen Keys    F8    Change ESC Screen Key\n"
    "F4    Show User Keys          F9    Change User Key\n"
    "\n"
    "F10   Save Or Restore Keys In Disk File\n"
    "\n"
    "RETURN  Return To Main Menu";
// Five headings of 16 columns each, like the entries below them; the last one is shorter because
// trailing blanks are trimmed from the screen text.
const char* const heading =
    "Key    Number   Key    Number   Key    Number   Key    Number   Key    Number";

TEST(ShowKeys, DeliveredTablesAreListedFiveToALine) {
  Scenario s;
  open_keyboard(s)
      .mark("menu")
      .key(key::f(1))
      .mark("esc commands")
      .key(key::f(0))
      .mark("menu again");
  // The second F0 only answers "Push Any Key" and is not taken as a menu choice, so the next
  // function key meets the menu again.
  s.key(key::f(0)).mark("commands").key(key::f(0));
  s.key(key::f(2)).mark("screen keys").key(key::f(0));
  s.key(key::f(3)).mark("esc screen keys").key(key::f(0)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("menu"), keyboard_menu);
  // Six entries make one full line of five and a second line with the sixth alone.
  EXPECT_EQ(s.text_at("esc commands"),
            "Current ESC Command Key Settings\n\n" + std::string(heading) +
                "\n\n"
                "Up       1575   Down     1576   HOME     1283   BREAK    1476   F0       1344\n"
                "HELP    54785\n"
                "6 Keys Found\n\nPush Any Key To Continue");
  // The last line is finished with blank cells before its CR LF.
  // The count closes up with NUL bytes.
  const std::string found = "\r\n6\0\0\0\0 Keys Found\r\n\nPush Any Key To Continue\r\n\n"s;
  // An entry takes 16 columns, so one entry on an 80-column line leaves 80 - 16 = 64 blanks. The
  // count is a field of five characters, one digit and four NUL bytes here; the s suffix keeps
  // those NULs in the string, where a plain literal would end at the first.
  EXPECT_TRUE(
      contains(s.device().output_text(), "HELP    54785   " + std::string(64, ' ') + found));
  // After the key the menu is drawn on a cleared screen.
  EXPECT_EQ(s.text_at("menu again"), keyboard_menu);

  const VirtualTerminal& commands = s.at("commands");
  EXPECT_EQ(commands.row_trimmed(1), "Current Command Key Settings");
  // The cell is checked untrimmed at its full width of 16. Null can be an entry here: a key byte
  // of 0 at the start of this table does not end it.
  EXPECT_EQ(commands.row_text(5).substr(0, 16), "Null     1290   ");
  EXPECT_EQ(commands.row_trimmed(13),
            "Left     1390   HOME     1283   BREAK    1476   S-F0    54785   S-F1    54786");
  // Ten full lines hold 50 of the 51 entries. The first line is row 5, so the eleventh is row 15
  // and the count follows in row 16.
  EXPECT_EQ(commands.row_trimmed(15), "S-HELP   1473");  // the 11th line
  EXPECT_EQ(commands.row_trimmed(16), "51 Keys Found");
  EXPECT_TRUE(contains(s.text_at("screen keys"), "\n64 Keys Found\n"));
  EXPECT_TRUE(contains(s.text_at("esc screen keys"), "\n11 Keys Found\n"));
  // Looking at the tables is no change, so leaving must not ask about unsaved ones.
  EXPECT_FALSE(contains(s.device().output_text(), "Exit Without Saving"));
}

TEST(ShowKeys, FiveEntriesAreOneFullLineAndNothingMore) {
  Scenario s;
  Bytes five = area_in(s, s.original(), edat::Area::esc_command_keys);
  // 15 bytes are the first five entries. The table is then restored through the files menu, since
  // the delivered ones have 51, 6, 64 and 11 entries and none fills its last line exactly.
  five.resize(15);
  five.push_back(0x00);
  s.write_file("QVCEKEY.SAV", five);
  open_keyboard(s).key(key::f(10)).key(key::f(7)).key(key::ret).key(key::ret);
  s.key(key::f(1)).mark("shown").key(key::f(0));
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("shown").row_trimmed(5),
            "Up       1575   Down     1576   HOME     1283   BREAK    1476   F0       1344");
  // No line of blank cells follows the full one.
  EXPECT_TRUE(contains(s.device().output_text(),
                       "F0       1344   \r\n5\0\0\0\0 Keys Found\r\n\nPush Any Key To Continue"s));
}

// F5 to F8 with a key and a line of input, then the screen after it.
struct Change {
  std::string name;
  // The key pushed at the key prompt, and also the one looked up in the delivered table to work
  // out the expected bytes.
  std::uint8_t key;
  std::string line;  // typed at the number prompt, RETURN behind it
  std::string prompt_row;
  // Empty means that no message appears and the menu itself starts in row 1.
  std::string after;  // the top row after it
  // The command-key table afterwards: delivered with this entry changed (or removed, or none)
  std::optional<std::uint16_t> new_command;
  // If this is set, the whole entry goes and new_command is not looked at; with neither set, the
  // table must come back as delivered.
  bool removed = false;
};

class ChangeCommandKey : public testing::TestWithParam<Change> {};

// Saves in each case, also when the line was refused or empty, so the comparison at the end shows
// that such a line left the table alone.
TEST_P(ChangeCommandKey, AsTheUserTypesIt) {
  const Change& c = GetParam();
  Scenario s;
  open_keyboard(s).key(key::f(5)).mark("key prompt").key(c.key).mark("number prompt");
  s.keys(c.line).key(key::ret).mark("after");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("key prompt").row_trimmed(1), "Push The COMMAND Key You Wish To Change:");
  EXPECT_EQ(s.at("number prompt").row_trimmed(3), c.prompt_row);
  // Below a message the menu follows one blank line.
  const int menu_row = c.after.empty() ? 1 : 3;
  EXPECT_EQ(s.at("after").row_trimmed(menu_row),
            "F0    Show Command Keys       F5    Change Command Key");
  if (!c.after.empty()) {
    EXPECT_EQ(s.at("after").row_trimmed(1), c.after);
  }

  Bytes expected = area_in(s, s.original(), edat::Area::command_keys);
  // The condition stops the walk before the end byte: in the 154-byte table the last entry starts
  // at 150, and at 153 the sum 156 is no longer below the size.
  for (std::size_t at = 0; at + 3 < expected.size(); at += 3) {
    if (expected[at] != c.key) continue;
    if (c.removed) {
      expected.erase(expected.begin() + static_cast<long>(at),
                     expected.begin() + static_cast<long>(at + 3));
    } else if (c.new_command) {
      // The low byte comes first: 300 would be stored as 0x2C 0x01, and 65535, the largest number
      // two bytes hold, as 0xFF 0xFF.
      expected[at + 1] = static_cast<std::uint8_t>(*c.new_command & 0xFF);
      expected[at + 2] = static_cast<std::uint8_t>(*c.new_command >> 8);
    }
    // Only the first entry with the key is changed. After an erase the following entries have also
    // moved up by three, so walking on would skip one.
    break;
  }
  EXPECT_EQ(area_in(s, s.read_file("QV.EXE"), edat::Area::command_keys), expected);
}

// A minus deletes whatever follows it, so "-5" and "-" act alike, while a letter behind digits
// refuses the whole line. The cases take entries from several places of the table, Null being the
// first, where a deletion moves all the others up.
INSTANTIATE_TEST_SUITE_P(
    FoundKeys, ChangeCommandKey,
    testing::Values(Change{"NewNumber", key::ctrl('A'), "65535",
                           "CTRL-A  Key Found, Current Command Number Is 1283", "", 65535, false},
                    Change{"EmptyLineAborts",
                           key::f(0),
                           "",
                           "F0      Key Found, Current Command Number Is 1340",
                           "",
                           {},
                           false},
                    Change{"MinusDeletes",
                           key::help,
                           "-5",
                           "HELP    Key Found, Current Command Number Is 54788",
                           "Key Deleted",
                           {},
                           true},
                    Change{"MinusAloneDeletes",
                           key::f(12),
                           "-",
                           "F12     Key Found, Current Command Number Is 1301",
                           "Key Deleted",
                           {},
                           true},
                    Change{"LetterIsRefused",
                           key::up,
                           "12x",
                           "Up      Key Found, Current Command Number Is 1281",
                           invalid_key,
                           {},
                           false},
                    Change{"DeletingTheFirstEntry",
                           key::null,
                           "-",
                           "Null    Key Found, Current Command Number Is 1290",
                           "Key Deleted",
                           {},
                           true}),
    [](const auto& p) { return p.param.name; });

// Shows the new entry on the screen and in the saved bytes: it becomes the 52nd key, second on the
// eleventh line.
TEST(ChangeCommandKey, AKeyNotFoundIsAppendedBeforeTheEndByte) {
  Scenario s;
  open_keyboard(s).keys({key::f(5), key::f(9)}).mark("not found").keys("300").key(key::ret);
  s.key(key::f(0)).mark("shown").key(key::f(0));
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& prompt = s.at("not found");
  EXPECT_EQ(prompt.row_trimmed(3), "F9      Key Not Found");
  EXPECT_EQ(prompt.row_trimmed(4), "Push RETURN To Abort");
  EXPECT_EQ(prompt.row_trimmed(5), "Or Enter New Command Number:");
  EXPECT_EQ(prompt.cursor_row(), 6);
  const VirtualTerminal& shown = s.at("shown");
  EXPECT_EQ(shown.row_trimmed(15), "S-HELP   1473   F9        300");
  EXPECT_EQ(shown.row_trimmed(16), "52 Keys Found");

  Bytes expected = area_in(s, s.original(), edat::Area::command_keys);
  // 51 entries of three bytes and the end byte; the assertion stops the test here if the area was
  // not read as expected.
  ASSERT_EQ(expected.size(), 154U);
  // end() - 1 is the end byte, so the entry lands in front of it. 300 is 1 * 256 + 44, stored as
  // 0x2C 0x01.
  expected.insert(expected.end() - 1, {0x9F, 0x2C, 0x01});
  const Bytes saved = s.read_file("QV.EXE");
  EXPECT_EQ(area_in(s, saved, edat::Area::command_keys), expected);
  // The areas behind it moved with their bytes.
  EXPECT_EQ(area_in(s, saved, edat::Area::screen_keys),
            area_in(s, s.original(), edat::Area::screen_keys));
  EXPECT_EQ(area_in(s, saved, edat::Area::autoexec),
            area_in(s, s.original(), edat::Area::autoexec));
}

// Changes two tables in one run, with a new number, a deletion and another new number, so that an
// edit reaching into a neighbouring table would show.
TEST(ChangeCommandKey, EachTableIsItsOwnArea) {
  Scenario s;
  open_keyboard(s).keys({key::f(8), key::up}).mark("esc screen prompt").keys("1").key(key::ret);
  s.keys({key::f(8), key::del}).keys("-").key(key::ret).mark("deleted");
  s.keys({key::f(6), key::f(0)}).keys("2").key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("esc screen prompt").row_trimmed(3),
            "Up      Key Found, Current Command Number Is 267");
  EXPECT_EQ(s.at("deleted").row_trimmed(1), "Key Deleted");
  const Bytes saved = s.read_file("QV.EXE");
  Bytes esc_screen = area_in(s, s.original(), edat::Area::esc_screen_keys);
  ASSERT_EQ(esc_screen.size(), 34U);
  ASSERT_EQ(esc_screen[0], key::up);
  esc_screen[1] = 1;
  esc_screen[2] = 0;
  // The eleventh entry starts at 10 * 3 = 30. Erasing 30 to 32 leaves the end byte at 33 to close
  // the shorter table.
  ASSERT_EQ(esc_screen[30], key::del);  // the last entry
  esc_screen.erase(esc_screen.begin() + 30, esc_screen.begin() + 33);
  EXPECT_EQ(area_in(s, saved, edat::Area::esc_screen_keys), esc_screen);
  Bytes esc_commands = area_in(s, s.original(), edat::Area::esc_command_keys);
  // F0 is the fifth entry, so its key is at 4 * 3 = 12 and its number at 13 and 14.
  ASSERT_EQ(esc_commands[12], key::f(0));
  esc_commands[13] = 2;
  esc_commands[14] = 0;
  EXPECT_EQ(area_in(s, saved, edat::Area::esc_command_keys), esc_commands);
  EXPECT_EQ(area_in(s, saved, edat::Area::command_keys),
            area_in(s, s.original(), edat::Area::command_keys));
  EXPECT_EQ(area_in(s, saved, edat::Area::screen_keys),
            area_in(s, s.original(), edat::Area::screen_keys));
}

TEST(ChangeCommandKey, NotFoundKeyTakesOnlyANumber) {
  // A key without an entry has nothing to delete, so a minus is refused here like a letter; an
  // empty line goes back to the menu without a message.
  for (const std::string line : {"", "-5", "x"}) {
    Scenario s;
    open_keyboard(s).key(key::f(8)).mark("key prompt").key('~').mark("number prompt");
    s.keys(line).key(key::ret).mark("after").key(key::ret).keys("y");
    EXPECT_EQ(s.run(), exit_status::normal);
    EXPECT_EQ(s.at("key prompt").row_trimmed(1), "Push The ESC SCREEN Key You Wish To Change:");
    EXPECT_EQ(s.at("number prompt").row_trimmed(3), "~       Key Not Found");
    EXPECT_EQ(s.at("after").row_trimmed(1),
              line.empty() ? "F0    Show Command Keys       F5    Change Command Key" : invalid_key)
        << line;
    EXPECT_EQ(s.read_file("QV.EXE"), s.original());
  }
}

// Keys that are the word processor's text cannot be bound; "~" is the first that can.
TEST(ChangeCommandKey, TextKeysAreRefused) {
  for (const std::uint8_t refused : {'a', '}', ' ', '\t', '\n', '\r', '0'}) {
    Scenario s;
    // The mark follows the key directly, with no number typed: the refusal comes at the key
    // prompt, before any search of the table.
    open_keyboard(s).keys({key::f(7), refused}).mark("refused").key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal);
    const VirtualTerminal& screen = s.at("refused");
    EXPECT_EQ(screen.row_trimmed(1), invalid_key) << int{refused};
    EXPECT_EQ(screen.row_attributes(1).substr(0, 24), std::string(24, 'r'));
    EXPECT_EQ(screen.row_trimmed(3), "F0    Show Command Keys       F5    Change Command Key");
  }
}

TEST(ChangeCommandKey, CtrlCAtTheKeyPromptIsTheKeyNull) {
  Scenario s;
  // The screen keys have Null as their first entry, so Ctrl-C finds it and the 7 replaces the 1290
  // at offsets 1 and 2.
  open_keyboard(s).key(key::f(7)).ctrl_c().mark("found").keys("7").key(key::ret);
  // In a table without an entry for Null it would end the table: refused.
  s.key(key::f(6)).ctrl_c().mark("refused");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("found").row_trimmed(3), "Null    Key Found, Current Command Number Is 1290");
  EXPECT_EQ(s.at("refused").row_trimmed(1), invalid_key);
  const Bytes saved = s.read_file("QV.EXE");
  Bytes expected = area_in(s, s.original(), edat::Area::screen_keys);
  expected[1] = 7;
  expected[2] = 0;
  EXPECT_EQ(area_in(s, saved, edat::Area::screen_keys), expected);
  EXPECT_EQ(area_in(s, saved, edat::Area::esc_command_keys),
            area_in(s, s.original(), edat::Area::esc_command_keys));
}

TEST(ChangeCommandKey, CtrlCAtTheNumberPromptChangesNothing) {
  Scenario s;
  // The digits typed before Ctrl-C must not be taken as the number 12; the line is refused as a
  // whole.
  open_keyboard(s).keys({key::f(5), key::f(0)}).keys("12").ctrl_c().mark("refused").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), invalid_key);
  // The refused line leaves nothing to save, so RETURN must lead out without the question.
  EXPECT_FALSE(contains(s.device().output_text(), "Exit Without Saving"));
}

}  // namespace
}  // namespace qv
