/*
 * Saves the key areas to disk files and restores them through the files menu, then checks the
 * prompts, the messages and the bytes in QV.EXE. Files are written before run(), the script
 * restores them and saves the program, and area_in or edat_run then cuts the result out of the
 * saved file. A key table is a row of three-byte entries, a key and its number with the low byte
 * first, normally closed by a 0. The parameterized cases restore tables that break this form and
 * check what is shown and where a new entry goes.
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
using test::Scenario;

// The list has a fixed place and size, 60 bytes for 30 slots of two bytes, so it is read with
// edat_run by position and length and not as an area.
constexpr std::uint16_t user_key_list = 0x380;

const char* const files_menu =
    "F0    Save Command Keys           F6    Restore Command Keys\n"
    "F1    Save ESC Command Keys       F7    Restore ESC Command Keys\n"
    "F2    Save Screen Keys            F8    Restore Screen Keys\n"
    "F3    Save ESC Screen Keys        F9    Restore ESC Screen Keys\n"
    "F4    Save User Keys Settings     F10   Restore User Settings\n"
    "F5    Save User Key List          F11   Restore User Key List\n"
    "\n"
    "RETURN  Return To Main Menu";
const char* const menu_first_row = "F0    Show Command Keys       F5    Change Command Key";

// Main menu F3, keyboard menu F10.
Scenario& to_files(Scenario& s) {
  return test::open_keyboard(s).key(key::f(10));
}
// From the files menu back to the main menu, save, leave.
void save_from_files(Scenario& s) {
  // RETURN comes first because save_and_leave starts from the keyboard menu, one level above the
  // files menu.
  test::save_and_leave(s.key(key::ret));
}

TEST(KeyFiles, EachRegionIsSavedWholeUnderItsOwnName) {
  Scenario s;
  to_files(s).mark("files menu");
  // The mark comes before RETURN, so the screen still shows the prompt; the RETURN alone accepts
  // the offered name.
  for (int k = 0; k < 6; ++k) s.key(key::f(k)).mark("prompt " + std::to_string(k)).key(key::ret);
  s.key(key::ret).mark("keyboard menu").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("files menu"), files_menu);
  const std::vector<std::string> prompts = {
      "Enter File Name For Saving Command Keys: <A:QVCKEY.SAV>",
      "Enter File Name For Saving ESC Command Keys: <A:QVCEKEY.SAV>",
      "Enter File Name For Saving Screen Keys: <A:QVSKEY.SAV>",
      "Enter File Name For Saving ESC Screen Keys: <A:QVSEKEY.SAV>",
      "Enter File Name For Saving User Key Settings: <A:QVUSERK.SAV>",
      "Enter File Name For Saving User Key List: <A:QVUSERKL.SAV>"};
  for (std::size_t k = 0; k < prompts.size(); ++k) {
    const VirtualTerminal& screen = s.at("prompt " + std::to_string(k));
    EXPECT_EQ(screen.row_trimmed(12), prompts[k]);
    // row_trimmed drops trailing blanks, so the blank cell behind the prompt is checked on the
    // untrimmed row.
    EXPECT_EQ(screen.row_text(12).substr(prompts[k].size(), 1), " ");
  }
  // RETURN in the files menu leads to the keyboard menu, whatever its text says.
  EXPECT_EQ(s.at("keyboard menu").row_trimmed(1), menu_first_row);

  const Bytes& exe = s.original();
  EXPECT_EQ(s.read_file("QVCKEY.SAV"), area_in(s, exe, edat::Area::command_keys));
  const Bytes esc_commands = s.read_file("QVCEKEY.SAV");
  // Six entries of three bytes and the end byte: 6 * 3 + 1 = 19. The 34 bytes of the ESC screen
  // keys are 11 * 3 + 1.
  EXPECT_EQ(esc_commands.size(), 19U);
  EXPECT_EQ(esc_commands.back(), 0x00);
  EXPECT_EQ(esc_commands, area_in(s, exe, edat::Area::esc_command_keys));
  EXPECT_EQ(s.read_file("QVSKEY.SAV"), area_in(s, exe, edat::Area::screen_keys));
  EXPECT_EQ(s.read_file("QVSEKEY.SAV").size(), 34U);
  // No user key has a value as delivered, so the area is just its end byte.
  EXPECT_EQ(s.read_file("QVUSERK.SAV"), Bytes{0xFF});
  EXPECT_EQ(s.read_file("QVUSERKL.SAV"), edat_run(s, exe, user_key_list, 60));
  // Saving to files changes nothing in the program, so leaving must not ask about unsaved changes.
  EXPECT_FALSE(contains(s.device().output_text(), "Exit Without Saving"));
}

TEST(KeyFiles, RestoringAShorterTableShrinksItsArea) {
  Scenario s;
  Bytes ten = area_in(s, s.original(), edat::Area::command_keys);
  // 30 bytes are the first ten entries; the cut also takes off the old end byte, so a 0 is added
  // again, 31 bytes in all.
  ten.resize(30);
  ten.push_back(0x00);
  s.write_file("TEN.SAV", ten);
  const Bytes esc = area_in(s, s.original(), edat::Area::esc_command_keys);
  s.write_file("QVCEKEY.SAV", esc);
  to_files(s).key(key::f(6)).mark("first prompt").keys("TEN").key(key::ret);
  // Using another restore function in between shows that F6 remembers its own last name: it offers
  // TEN.SAV afterwards and not QVCEKEY.SAV.
  s.key(key::f(7)).key(key::ret);                        // the same ESC command keys again
  s.key(key::f(6)).mark("second prompt").key(key::ret);  // the name used last is offered
  s.key(key::ret).key(key::f(0)).mark("shown").key(key::ret);
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("first prompt").row_trimmed(12),
            "Enter File Name For Restoring Command Keys: <A:QVCKEY.SAV>");
  EXPECT_EQ(s.at("second prompt").row_trimmed(12),
            "Enter File Name For Restoring Command Keys: <A:TEN.SAV>");
  EXPECT_TRUE(contains(s.text_at("shown"), "\n10 Keys Found\n"));
  const Bytes saved = s.read_file("QV.EXE");
  EXPECT_EQ(area_in(s, saved, edat::Area::command_keys), ten);
  EXPECT_EQ(area_in(s, saved, edat::Area::esc_command_keys), esc);
  // This area lies behind the command keys and moves when they shrink; its contents must come
  // along unchanged.
  EXPECT_EQ(area_in(s, saved, edat::Area::autoexec),
            area_in(s, s.original(), edat::Area::autoexec));
}

TEST(KeyFiles, TheUserKeyListTakesOnlyAFileOfItsSize) {
  // One slot too few, one slot too many and an empty file: unlike a key table, the list cannot
  // grow or shrink.
  for (const std::size_t size : {58U, 62U, 0U}) {
    Scenario s;
    s.write_file("QVUSERKL.SAV", Bytes(size, 0x96));
    to_files(s).key(key::f(11)).key(key::ret).mark("wrong size");
    s.key(key::f(11)).keys("NONE").key(key::ret).mark("missing");
    save_from_files(s);
    EXPECT_EQ(s.run(), exit_status::normal);
    for (const char* const moment : {"wrong size", "missing"}) {
      const VirtualTerminal& screen = s.at(moment);
      EXPECT_EQ(screen.row_trimmed(1), "Error Restoring Keys") << size;
      EXPECT_EQ(screen.row_attributes(1).substr(0, 20), std::string(20, 'r'));
      EXPECT_EQ(screen.row_trimmed(4),
                "F0    Save Command Keys           F6    Restore Command Keys");
    }
    const Bytes& exe = s.original();
    EXPECT_EQ(edat_run(s, s.read_file("QV.EXE"), user_key_list, 60),
              edat_run(s, exe, user_key_list, 60));
  }
}

TEST(KeyFiles, ARestoredListAndValuesTakeEffect) {
  Scenario s;
  Bytes list(60, 0);
  list[4] = list[5] = 0xA5;  // Up in slot 2
  s.write_file("QVUSERKL.SAV", list);
  // Slot 2, length 2, the two value bytes, then 0xFF as the end. The slot number ties the value to
  // bytes 4 and 5 of the list, so the screen shows Up with length 2; the slots left at 0 are not
  // listed.
  const Bytes values = {0x02, 0x02, 0x96, 0x97, 0xFF};
  s.write_file("QVUSERK.SAV", values);
  to_files(s).key(key::f(11)).key(key::ret).key(key::f(10)).key(key::ret);
  s.key(key::ret).key(key::f(4)).mark("list").key(key::ret);
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("list"), "Key      Length\nUp          2\n\nPush Any Key To Continue");
  const Bytes saved = s.read_file("QV.EXE");
  EXPECT_EQ(edat_run(s, saved, user_key_list, 60), list);
  EXPECT_EQ(area_in(s, saved, edat::Area::user_keys), values);
}

TEST(KeyFiles, FailuresAreReportedAndChangeNothing) {
  Scenario s;
  s.faults().fail_writes(true);
  Bytes longer = area_in(s, s.original(), edat::Area::esc_screen_keys);
  s.write_file("SHORT.SAV", Bytes(longer.begin(), longer.begin() + 7));
  // The file has seven bytes but the read delivers three. That failure comes after the file was
  // opened, and its message differs from the one for a missing file.
  s.faults().read_short("SHORT.SAV", 3);
  to_files(s).key(key::f(3)).key(key::ret).mark("save");           // the write fails
  s.key(key::f(9)).keys("MISSING").key(key::ret).mark("missing");  // no such file
  s.key(key::f(9)).keys("SHORT").key(key::ret).mark("short");      // it reads short
  // Three RETURNs climb from the files menu through the keyboard menu and the main menu; y then
  // confirms leaving without a save.
  s.key(key::ret).key(key::ret).key(key::ret).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("save").row_trimmed(1), "Error Saving Keys");
  EXPECT_EQ(s.at("missing").row_trimmed(1), "Error Restoring Keys");
  EXPECT_EQ(s.at("short").row_trimmed(1), "Possibly Fatal Error Restoring Keys");
  EXPECT_EQ(s.at("short").row_trimmed(4),
            "F0    Save Command Keys           F6    Restore Command Keys");
  // A failed save must not leave a file behind under the offered name.
  EXPECT_FALSE(s.file_exists("QVSEKEY.SAV"));
}

// Tables from files made elsewhere are shown and changed as far as they are sound.
struct Hostile {
  std::string name;
  Bytes file;
  // This is compared with screen row 5. A table without entries has the count line in that row, so
  // such cases repeat "0 Keys Found" here.
  std::string shown;      // the first entry row, or ""
  // The leading line break in the cases with entries pins the number to the start of its line, so
  // "1 Keys Found" cannot match the tail of "11 Keys Found".
  std::string found;      // the count line
  Bytes after_adding_f2;  // the area after F2 is given the number 5
};

class HostileKeyTable : public testing::TestWithParam<Hostile> {};

TEST_P(HostileKeyTable, IsWalkedInsideItsArea) {
  const Hostile& h = GetParam();
  Scenario s;
  s.write_file("QVCEKEY.SAV", h.file);
  to_files(s).key(key::f(7)).key(key::ret).key(key::ret);
  s.key(key::f(1)).mark("shown").key(key::ret);
  // F2 is in none of the tables, so the number 5 makes a new entry, 0x98 0x05 0x00.
  s.key(key::f(6)).key(key::f(2)).keys("5").key(key::ret);
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& shown = s.at("shown");
  EXPECT_EQ(shown.row_trimmed(1), "Current ESC Command Key Settings");
  EXPECT_EQ(shown.row_trimmed(5), h.shown);
  EXPECT_TRUE(contains(shown.screen_text(), h.found));
  EXPECT_EQ(area_in(s, s.read_file("QV.EXE"), edat::Area::esc_command_keys), h.after_adding_f2);
}

// A new entry goes where the walk over whole entries stops. With no end byte that is the end of
// the area, and no 0 is added. With half an entry left, A5 07 00 | A6 08, it goes in at offset 3
// and the two loose bytes stay behind it. With bytes behind the end, it goes before the 0 at
// offset 3, and the 0 and the rest are kept. Two bytes are too few for an entry, so there it goes
// in at offset 0.
INSTANTIATE_TEST_SUITE_P(
    Restored, HostileKeyTable,
    testing::Values(Hostile{"NoEndByte",
                            {0xA5, 0x07, 0x00, 0xA6, 0x08, 0x00},
                            "Up          7   Down        8",
                            "\n2 Keys Found",
                            {0xA5, 0x07, 0x00, 0xA6, 0x08, 0x00, 0x98, 0x05, 0x00}},
                    Hostile{"HalfAnEntryAtTheEnd",
                            {0xA5, 0x07, 0x00, 0xA6, 0x08},
                            "Up          7",
                            "\n1 Keys Found",
                            {0xA5, 0x07, 0x00, 0x98, 0x05, 0x00, 0xA6, 0x08}},
                    Hostile{"Empty", {}, "0 Keys Found", "0 Keys Found", {0x98, 0x05, 0x00}},
                    Hostile{"TooShortForAnEntry",
                            {0x00, 0x00},
                            "0 Keys Found",
                            "0 Keys Found",
                            {0x98, 0x05, 0x00, 0x00, 0x00}},
                    Hostile{"BytesBehindTheEnd",
                            {0x96, 0x01, 0x00, 0x00, 0x97, 0x02, 0x00},
                            "F0          1",
                            "\n1 Keys Found",
                            {0x96, 0x01, 0x00, 0x98, 0x05, 0x00, 0x00, 0x97, 0x02, 0x00}}),
    [](const auto& p) { return p.param.name; });

TEST(ChangeKeyTable, TheOnlyEntryIsNotDeleted) {
  Scenario s;
  const Bytes one = {0xA5, 0x07, 0x00, 0x00};
  s.write_file("QVCEKEY.SAV", one);
  to_files(s).key(key::f(7)).key(key::ret).key(key::ret);
  // With an entry for Up present, "-" would normally delete it; as it is the only one, the table
  // stays as restored, entry and end byte.
  s.key(key::f(6)).key(key::up).keys("-").key(key::ret).mark("refused");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& screen = s.at("refused");
  EXPECT_EQ(screen.row_trimmed(1), "The Only Key Of A Table Cannot Be Deleted");
  EXPECT_EQ(screen.row_attributes(1).substr(0, 41), std::string(41, 'r'));
  EXPECT_EQ(screen.row_trimmed(4), menu_first_row);
  EXPECT_EQ(area_in(s, s.read_file("QV.EXE"), edat::Area::esc_command_keys), one);
}

}  // namespace
}  // namespace qv
