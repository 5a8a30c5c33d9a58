/*
 * Runs the commands menu with scripted keys: listing by letter or number, searching by
 * abbreviation, changing, adding and deleting commands, and saving and restoring the table as a
 * file. The table is area 0, a row of records closed by an empty name; a record is the name, a
 * zero byte and a 16-bit number, low byte first. delivered() and bytes_of() translate between
 * those bytes and a Table, so a test edits a Table, turns it back into bytes and compares them
 * with the region the program saved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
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
using test::Scenario;

// The first area of the region, so a change in its length moves the starts of the areas behind it.
constexpr std::size_t commands_area = 0;
// Seen on the screen, this row shows that the commands menu is back. after_the_number() also looks
// for it in the raw output, so it has to match the written bytes as well.
const std::string menu_first_row = "F0    Show Commands Alphabetically";

using Table = std::vector<std::pair<std::string, std::uint16_t>>;

Table delivered() {
  const Bytes area = demo::command_table_area();
  Table table;
  std::size_t at = 0;
  // A zero where a name should begin is the empty name that closes the table. at() throws if the
  // closing name is missing, so a bad table cannot send the loop past the end.
  while (area.at(at) != 0) {
    std::string name;
    while (area.at(at) != 0) name += static_cast<char>(area[at++]);
    // The index stands on the name's zero byte here, with the number in the two bytes behind it.
    // QUIT with number 1301 (0x0515) is stored as 51 55 49 54 00 15 05; the step of 3 below leads
    // to the next name.
    table.emplace_back(name, static_cast<std::uint16_t>(area[at + 1] | area[at + 2] << 8));
    at += 3;
  }
  return table;
}

Bytes bytes_of(const Table& table, bool closed = true) {
  Bytes out;
  for (const auto& [name, number] : table) {
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), {0, static_cast<std::uint8_t>(number & 0xFF),
                           static_cast<std::uint8_t>(number >> 8)});
  }
  // Leaving the closing zero out gives a table without an end mark, which the test of a damaged
  // file needs.
  if (closed) out.push_back(0);
  return out;
}

// Gives table.size() for an unknown name. Callers use the result as an index without checking, so
// they may ask only for delivered names.
std::size_t index_of(const Table& table, const std::string& name) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].first == name) return i;
  }
  return table.size();
}

// One listing cell as the screen shows it.
std::string cell(std::uint16_t number, const std::string& name) {
  // A cell is 26 columns wide: the number right-aligned in 5, a blank, the name in 19 and a blank.
  // A 16-bit number has at most 5 digits, so the padding cannot go below zero.
  std::string n = std::to_string(number);
  std::string text = std::string(5 - n.size(), ' ') + n + ' ';
  text += name.size() > 19 ? name.substr(0, 18) + "!" : name + std::string(19 - name.size(), ' ');
  return text + ' ';
}

// row_trimmed() drops the blanks at the end of a row, so the expected cells have to lose theirs
// too.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(CommandListing, AlphabeticalIsInByteOrderWithCellsOfTwentySix) {
  Scenario s;
  s.start().key(key::f(5)).key(key::f(0));
  s.mark("minus");
  s.keys("-");
  s.mark("minus shown");
  // Any key ends a listing; "x" stands for it here.
  s.keys("x").key(key::f(0)).keys("p");
  s.mark("p shown");
  s.keys("x").key(key::f(0)).keys("c");
  s.mark("c shown");
  // RETURN instead of a letter lists nothing and goes back to the commands menu.
  s.keys("x").key(key::f(0)).key(key::ret);
  s.mark("back");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("minus").row_trimmed(1), "Enter First Letter Of Commands You Wish To Display:");
  const VirtualTerminal& m = s.at("minus shown");
  EXPECT_EQ(m.row_trimmed(1), "Commands Beginning With Letter - Are:");
  // Three cells take 78 of the 80 columns, and the last two stay blank.
  EXPECT_EQ(m.row_text(2), cell(1662, "-ALIGN") + cell(1496, "-DEL") + cell(1422, "-L") + "  ");
  EXPECT_EQ(m.row_trimmed(3), trimmed(cell(1751, "-PARA") + cell(1425, "-ZL")));
  EXPECT_EQ(m.row_trimmed(5), "Push Any Key To Continue");

  // A lower-case letter lists the upper-case names: prefixes first, every name once.
  const VirtualTerminal& p = s.at("p shown");
  EXPECT_EQ(p.row_trimmed(1), "Commands Beginning With Letter P Are:");
  EXPECT_EQ(p.row_text(2).substr(0, 78),
            cell(1587, "PAGE") + cell(1570, "PAGE BREAK") + cell(1565, "PAGE LENGTH"));
  // Column 52 is where the third cell begins, 2 * 26.
  EXPECT_EQ(p.row_text(3).substr(52, 26), cell(1750, "PARA"));
  EXPECT_EQ(p.row_text(4).substr(0, 26), cell(1437, "PARA FORMAT"));

  // Names over 19 characters are cut to 18 and "!".
  const VirtualTerminal& c = s.at("c shown");
  EXPECT_EQ(c.row_text(6).substr(52), cell(1385, "CREATE ESC COMMAND KEY") + "  ");
  // Written out by hand, so that cell() is checked as well. The name's 18th character is the blank
  // after SCREEN, which is why a blank stands before the "!".
  EXPECT_EQ(c.row_text(7).substr(0, 26), " 1389 CREATE ESC SCREEN ! ");
  EXPECT_EQ(s.at("back").row_trimmed(1), menu_first_row);
}

TEST(CommandListing, NumericalFromAStartListsTiesInTableOrderAndAtMostFortyFive) {
  Scenario s;
  s.start().key(key::f(5)).key(key::f(1)).keys("1587\r");
  s.mark("listed");
  s.keys("x").key(key::f(1)).keys("60000\r");
  s.mark("none");
  s.keys("x").key(key::f(1)).keys("12a\r");
  s.mark("refused");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& l = s.at("listed");
  // FIND NEXT PAGE comes before PAGE although both have number 1587, because it stands earlier in
  // the table.
  EXPECT_EQ(l.row_text(1).substr(0, 78),
            cell(1587, "FIND NEXT PAGE") + cell(1587, "PAGE") + cell(1588, "IPRint"));
  // The 45 smallest numbers from 1587 on, by number, ties in table order.
  Table from;
  for (const auto& record : delivered()) {
    if (record.second >= 1587) from.push_back(record);
  }
  // The sort must be stable, or commands with equal numbers could leave their table order.
  std::stable_sort(from.begin(), from.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  std::string last_row;
  // Forty-five names in rows of three fill rows 1 to 15, so entries 42 to 44 make up the last one.
  for (std::size_t i = 42; i < 45; ++i) last_row += cell(from[i].second, from[i].first);
  EXPECT_EQ(l.row_trimmed(15), trimmed(last_row));
  EXPECT_EQ(l.row_trimmed(16), "");
  EXPECT_EQ(l.row_trimmed(17), "");
  EXPECT_EQ(l.row_trimmed(18), "Push Any Key To Continue");

  // No delivered command is listed from 60000 on, so only the request for a key appears, below
  // empty rows.
  EXPECT_EQ(s.at("none").row_trimmed(1), "");
  EXPECT_EQ(s.at("none").row_trimmed(3), "Push Any Key To Continue");
  EXPECT_EQ(s.at("refused").row_trimmed(1), test::invalid_value);
  EXPECT_EQ(s.at("refused").row_trimmed(4), menu_first_row);
}

TEST(CommandSearch, TheLongestAbbreviationMatchWins) {
  struct Case {
    const char* typed;
    const char* found;
    std::uint16_t number;
  };
  // Capitals in a stored name have to be typed, small letters may be left out. So PR finds PRint,
  // and INDEX finds INDent because it begins with IND. SPLITX has no match longer than SPLIT,
  // while SPLIT1 finds its own entry instead of the shorter SPLIT. The case of the typed text does
  // not matter.
  const Case cases[] = {
      {"SPLIT1", "SPLIT1", 1331}, {"SPLITX", "SPLIT", 1332},
      {"PR", "PRint", 1540},      {"PRINT PAGE", "PRINT PAGE", 1583},
      {"INDEX", "INDent", 1441},  {"indent", "INDent", 1441},
      {"Ind", "INDent", 1441},    {"FIND NEXT PAGE", "FIND NEXT PAGE", 1587},
  };
  Scenario s;
  s.start().key(key::f(5));
  for (const Case& c : cases) {
    s.key(key::f(2)).keys(c.typed).key(key::ret);
    // The typed text doubles as the name of the mark, so no two cases may type the same.
    s.mark(c.typed);
    // Leaves the change menu for the commands menu, where the next F2 starts another search.
    s.key(key::ret);
  }
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  for (const Case& c : cases) {
    const VirtualTerminal& t = s.at(c.typed);
    EXPECT_EQ(t.row_trimmed(1), "Enter Name Of Command You Wish To Change:");
    EXPECT_EQ(t.row_trimmed(2), c.typed);
    EXPECT_EQ(t.row_trimmed(3), std::string("Command Matches \"") + c.found + "\"");
    EXPECT_EQ(t.row_trimmed(4), "Which Has Command Number " + std::to_string(c.number));
    EXPECT_EQ(t.row_trimmed(6), "F0    Replace Command Name Only");
    EXPECT_EQ(t.row_trimmed(12), "RETURN  Return To Main Menu");
  }
}

TEST(CommandSearch, UnmatchedNamesAreAddedAtTheEndWithTheirNumbers) {
  // IN needs IND for "INDent"; EXPAND needs "EXPand display" whole, as the word processor's
  // own matcher has it, so both are new.
  Scenario s;
  s.start().key(key::f(5)).key(key::f(2)).keys("IN\r");
  s.mark("asked");
  s.keys("1800\r").key(key::f(2)).keys("EXPAND\r").keys("1801\r");
  // F4 in the change menu adds a second QUIT behind the first, with the greatest number 16 bits
  // can hold.
  s.key(key::f(2)).keys("QUIT\r").key(key::f(4)).keys("65535\r");
  s.key(key::f(2)).keys("QUIT\r");
  s.mark("tie");  // the older of two equal matches wins
  s.key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("tie").row_trimmed(4), "Which Has Command Number 1301");
  EXPECT_EQ(s.at("asked").row_trimmed(3), "New Command, Entered");
  EXPECT_EQ(s.at("asked").row_trimmed(4), "Enter New Command Number:");

  // New records go to the end of the table in the order they were entered, not to a sorted place.
  Table expected = delivered();
  expected.emplace_back("IN", 1800);
  expected.emplace_back("EXPAND", 1801);
  expected.emplace_back("QUIT", 65535);
  EXPECT_EQ(test::saved_region(s), test::with_area(s, commands_area, bytes_of(expected)));
}

// What the program writes from the echo of a new command's number up to the commands menu.
std::string after_the_number(Scenario& s, const std::string& number) {
  // The raw output is needed here, since a cleared screen no longer shows how often it was
  // cleared.
  const std::string out = s.device().output_text();
  const std::string asked = "Enter New Command Number: " + number;
  // Searching from the back picks the last time this number was asked for. The texts returned when
  // something is missing equal no expected output, and so turn up readably in the failure.
  const std::size_t from = out.rfind(asked);
  if (from == std::string::npos) return "(the number was not asked)";
  const std::size_t to = out.find(menu_first_row, from);
  if (to == std::string::npos) return "(the menu did not follow)";
  return out.substr(from + asked.size(), to - from - asked.size());
}

// ESC E, the H19's clear screen.
const std::string clear = "\x1b\x45";

std::size_t clears_in(const std::string& bytes) {
  std::size_t clears = 0;
  for (auto at = bytes.find(clear); at != std::string::npos; at = bytes.find(clear, at + 1)) {
    ++clears;
  }
  return clears;
}

// Storing the number clears the screen, and adding the command clears it once more; a refused
// number clears, rings and keeps its "Invalid Value" line, and nothing else.
TEST(CommandSearch, ANewCommandClearsTwiceBeforeTheMenuByEitherWayIn) {
  struct Case {
    const char* what;
    // The keys that lead from the find prompt to the question for a number. The lambdas below
    // capture nothing, which lets them turn into plain function pointers.
    void (*way_in)(Scenario&);
    const char* number;
    std::string written;
  };
  // ESC p and ESC q switch the H19's reverse video on and off around the message. The letters p
  // and q can follow \x1b directly as they are no hex digits; an E would be taken into the escape,
  // hence the \x45 in clear.
  const std::string refused = clear + "\a" + clear + "\x1bp\aInvalid Value\r\n\n\x1bq\r\n";
  const auto find_prompt = [](Scenario& s) { s.keys("NEWONE\r"); };
  // QUIT exists, so naming it opens the change menu, and F4 there asks for the number of a further
  // command.
  const auto change_menu = [](Scenario& s) { s.keys("QUIT\r").key(key::f(4)); };
  const Case cases[] = {
      {"added at the find prompt", find_prompt, "1800", clear + clear},
      {"added by the change menu's F4", change_menu, "1800", clear + clear},
      {"refused at the find prompt", find_prompt, "x", refused},
      {"refused by the change menu's F4", change_menu, "x", refused},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.start().key(key::f(5)).key(key::f(2));
    c.way_in(s);
    // After the number, one RETURN leaves the commands menu and one the main menu. The "y" is for
    // the exit question, which follows where a command was added.
    s.keys(c.number).key(key::ret).key(key::ret).key(key::ret).keys("y");
    EXPECT_EQ(s.run(), exit_status::normal) << c.what;
    const std::string written = after_the_number(s, c.number);
    // Compared on its own first, because a wrong count is easier to read than two strings of
    // escape codes.
    EXPECT_EQ(clears_in(written), clears_in(c.written)) << c.what;
    EXPECT_EQ(written, c.written) << c.what;
  }
}

TEST(CommandChange, RenameRenumberDeleteChangeTheTableAndMoveTheAreasBehind) {
  Scenario s;
  s.start().key(key::f(5));
  s.key(key::f(2)).keys("QUIT\r").key(key::f(0)).keys("1QUIT\r");  // a digit is fine here
  s.key(key::f(2)).keys("DOWN\r").key(key::f(1)).keys("7\r");
  // F2 in the change menu replaces both parts, so it asks for the name and then for the number.
  s.key(key::f(2)).keys("SPLITE\r").key(key::f(2)).keys("SPLIT EVEN LONGER\r").keys("9\r");
  s.key(key::f(2)).keys("CALL\r").key(key::f(3));
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  Table expected = delivered();
  // The changed records keep their places in the table; a new name does not send one to the end.
  expected[index_of(expected, "QUIT")].first = "1QUIT";
  expected[index_of(expected, "DOWN")].second = 7;
  expected[index_of(expected, "SPLITE")] = {"SPLIT EVEN LONGER", 9};
  expected.erase(expected.begin() + static_cast<long>(index_of(expected, "CALL")));
  const auto saved = test::saved_region(s);
  EXPECT_EQ(saved, test::with_area(s, commands_area, bytes_of(expected)));
  // QUIT to 1QUIT adds 1 byte, SPLITE to SPLIT EVEN LONGER adds 17 - 6 = 11, and deleting CALL
  // takes away 4 letters, the zero and 2 number bytes. New numbers leave the length alone.
  EXPECT_EQ(saved.lengths[commands_area], 2573 + 1 + 11 - 7);
}

TEST(CommandChange, RefusalsChangeNothing) {
  Scenario s;
  s.start().key(key::f(5));
  s.key(key::f(2)).keys("1QUIT\r");  // a new name may not begin with a digit
  s.mark("digit");
  s.key(key::f(2)).keys("QUIT\r").key(key::f(0)).keys("quit\r");
  s.mark("lower");
  s.key(key::f(2)).keys("QUIT\r").key(key::f(2)).keys("quit\r");  // and the number is not asked
  s.mark("lower then");
  s.key(key::f(2)).keys("QUIT\r").key(key::f(1)).keys("x\r");
  s.mark("bad number");
  // F7 is no entry of the change menu; it leads back to the commands menu without a message on the
  // first row.
  s.key(key::f(2)).keys("QUIT\r").key(key::f(7));
  s.mark("bad key");
  s.key(key::f(2)).keys("QUIT\r").key(key::f(0));
  // Breaks off the rename while its name is being asked for, which must leave QUIT as it was.
  s.device().ctrl_c();
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("digit").row_trimmed(3), "Command May Not Begin With A Digit");
  EXPECT_EQ(s.at("digit").row_trimmed(6), menu_first_row);
  EXPECT_EQ(s.at("lower").row_trimmed(3), "Command May Not Begin With A Lower Case Letter");
  EXPECT_EQ(s.at("lower then").row_trimmed(3), "Command May Not Begin With A Lower Case Letter");
  EXPECT_EQ(s.at("bad number").row_trimmed(1), test::invalid_value);
  EXPECT_EQ(s.at("bad key").row_trimmed(1), menu_first_row);
  // Nothing changed, so leaving asks nothing.
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(CommandChange, EmptyNamesAndRefusedNumbersOfNewCommandsStoreNothing) {
  Scenario s;
  s.start().key(key::f(5));
  s.key(key::f(2)).key(key::ret);  // an empty name would close the table
  s.mark("empty find");
  s.key(key::f(2)).keys("QUIT\r").key(key::f(0)).key(key::ret);
  s.mark("empty rename");
  s.key(key::f(2)).keys("QUIT\r").key(key::f(2)).key(key::ret);
  // The second RETURN gives an empty number, which is refused just as "x" or "-1" is.
  s.key(key::f(2)).keys("NEWONE\r").keys("\r");  // its number refused: the record goes again
  s.mark("refused");
  s.key(key::f(2)).keys("QUIT\r").key(key::f(4)).keys("-1\r");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("empty find").row_trimmed(1), menu_first_row);
  EXPECT_EQ(s.at("empty rename").row_trimmed(1), menu_first_row);
  EXPECT_EQ(s.at("refused").row_trimmed(1), test::invalid_value);
  EXPECT_EQ(s.at("refused").row_trimmed(4), menu_first_row);
  // Only the region is compared, because a save can change the file outside it, for example by
  // padding it to whole pages.
  EXPECT_EQ(test::saved_region(s), test::region_in(s, s.original()));
}

// A new command whose number is refused leaves nothing at all: no exit question, and a save
// writes exactly what a save without it writes.
TEST(CommandChange, ARefusedNewCommandLeavesTheConfigurationUnchanged) {
  // A save alone can already change the file, so the file with the refused command is held against
  // one that was saved without any editing, not against the original.
  Scenario plain;
  plain.start().key(key::f(12)).key(key::ret);
  ASSERT_EQ(plain.run(), exit_status::normal);
  // Without the save, the last RETURN must end the run at once. Had the refused command counted as
  // a change, the exit question would come, and no key is left to answer it.
  for (const bool save : {false, true}) {
    Scenario s;
    s.start().key(key::f(5)).key(key::f(2)).keys("NEWONE\r").keys("\r").key(key::ret);
    if (save) s.key(key::f(12));
    s.key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal) << "save " << save;
    if (save) {
      EXPECT_EQ(s.read_file("QV.EXE"), plain.read_file("QV.EXE"));
    }
  }
}

TEST(CommandFiles, SaveWritesTheAreaAndRestoreResizesIt) {
  Scenario s;
  const Table small = {{"ALPHA", 1}, {"ALPHABET", 2}, {"BETA", 65535}};
  s.write_file("SMALL.SAV", bytes_of(small));
  s.start().key(key::f(5)).key(key::f(3));
  s.mark("save prompt");
  s.key(key::ret).key(key::f(4));
  s.mark("restore prompt");
  // The typed name becomes the one offered from now on, and listing from 0 shows what was
  // restored.
  s.keys("small.sav\r").key(key::f(1)).keys("0\r");
  s.mark("listed");
  s.keys("x").key(key::f(4)).keys("none.sav\r");
  s.mark("missing");
  s.key(key::f(3));
  s.mark("default now");
  s.keys("again.sav\r").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("save prompt").row_trimmed(11),
            "Enter File Name For Saving Commands: <A:QVCOM.SAV>");
  // The file is the bare area, closing zero included, with no header of its own.
  EXPECT_EQ(s.read_file("QVCOM.SAV"), demo::command_table_area());
  EXPECT_EQ(s.at("restore prompt").row_trimmed(11),
            "Enter File Name For Restoring Commands: <A:QVCOM.SAV>");
  // BETA is in the restored table too, but the listing by number does not show a command numbered
  // 65535.
  EXPECT_EQ(s.at("listed").row_trimmed(1), trimmed(cell(1, "ALPHA") + cell(2, "ALPHABET")));
  EXPECT_EQ(s.at("missing").row_trimmed(1), "Error Restoring Commands");
  // The failed none.sav did not replace the offered name. The prompt is 3 rows lower than before
  // because the error message still stands above the menu.
  EXPECT_EQ(s.at("default now").row_trimmed(14),
            "Enter File Name For Saving Commands: <A:SMALL.SAV>");
  EXPECT_EQ(s.read_file("AGAIN.SAV"), bytes_of(small));
  EXPECT_EQ(test::saved_region(s), test::with_area(s, commands_area, bytes_of(small)));
}

TEST(CommandFiles, FailuresAreReported) {
  Scenario s;
  s.write_file("SHORT.SAV", Bytes(100, 'A'));
  s.write_file("BIG.SAV", Bytes(30000, 'B'));
  // The read stops after 10 of the 100 bytes, so the file opens well but does not deliver its full
  // length.
  s.faults().read_short("SHORT.SAV", 10);
  s.start().key(key::f(5));
  // The faults are set before run(), so this one holds for the whole session and not just from
  // this point of the script.
  s.faults().fail_writes(true);
  s.key(key::f(3)).key(key::ret);
  s.mark("failed");
  s.key(key::f(4)).keys("short.sav\r");
  s.mark("shortened");
  s.key(key::f(4)).keys("big.sav\r");
  s.mark("too big");
  s.key(key::ret).key(key::ret).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("failed").row_trimmed(1), "Error Saving Commands");
  // A restore that breaks off part way gets a stronger message than a missing file, which gives
  // "Error Restoring Commands".
  EXPECT_EQ(s.at("shortened").row_trimmed(1), "Possibly Fatal Error Restoring Commands");
  EXPECT_EQ(s.at("too big").row_trimmed(1), "Not Enough Room In QV.EXE For This Change");
}

TEST(CommandFiles, ADamagedTableIsUsedAsFarAsItIsSound) {
  // No closing empty name, and a last record whose number bytes lie past the area's end.
  Bytes damaged = bytes_of({{"ZETA", 5}, {"ZED", 6}}, false);
  // A name and its zero byte, then just one of the two number bytes.
  damaged.insert(damaged.end(), {'Z', 'Z', 0, 1});
  Scenario s;
  s.write_file("BAD.SAV", damaged);
  s.start().key(key::f(5)).key(key::f(4)).keys("bad.sav\r");
  s.key(key::f(0)).keys("z");
  s.mark("listed");
  s.keys("x").key(key::f(2)).keys("ZZ\r").keys("7\r");  // goes where the sound part ends
  s.key(key::f(1)).keys("0\r");
  s.mark("by number");
  s.keys("x").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  // The cut-off ZZ is not listed, and ZED comes before ZETA because D is less than T.
  EXPECT_EQ(s.at("listed").row_trimmed(2), trimmed(cell(6, "ZED") + cell(5, "ZETA")));
  EXPECT_EQ(s.at("by number").row_trimmed(1),
            trimmed(cell(5, "ZETA") + cell(6, "ZED") + cell(7, "ZZ")));
  // The new ZZ stands right behind ZED, in front of the damaged bytes. Those are kept and moved
  // back, not overwritten, and no closing zero is added.
  Bytes expected = bytes_of({{"ZETA", 5}, {"ZED", 6}, {"ZZ", 7}}, false);
  expected.insert(expected.end(), {'Z', 'Z', 0, 1});
  EXPECT_EQ(test::saved_region(s), test::with_area(s, commands_area, expected));
}

}  // namespace
}  // namespace qv
