#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"
#include "shell/image/flag_block.h"
#include "shell/program.h"

namespace qv::printer_test {
namespace {

constexpr std::uint16_t epson_table = 0x1673;
constexpr std::uint16_t epson_size_word = 0x16C2;
constexpr std::uint16_t h25_size_word = 0x1883;

const char* const list_first_line =
    " 0  Start Superscript    1  End Superscript      2  Start Subscript     \r\n";
const char* const list_last_line =
    "27  Start Special 6     28  End Special 6       \r\n\nEnter The Number Of The Sequence To "
    "Examine Or Modify: ";

// The bytes of a model table as the fixture lays it out.
Bytes model_bytes(const Scenario& s, std::uint16_t table, std::uint16_t size) {
  const auto& file = s.original();
  const std::size_t at = test::edat_file_index(s.options(), table);
  return {file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size)};
}

TEST(StandardSequenceNumber, ListPromptAndRefusals) {
  Scenario s;
  Script k(s);
  k.to_printer_menu();
  const std::size_t menu = k.next();
  k.f(0);
  const std::size_t list = k.next();
  k.type("29\r");
  const std::size_t after_29 = k.next();
  k.type("-1\r").type("1a\r");
  const std::size_t after_1a = k.next();
  k.ctrl_c();
  const std::size_t after_ctrl_c = k.next();
  k.type("05\r");
  const std::size_t action = k.next();
  k.key('x');
  const std::size_t after_x = k.next();
  k.ret();
  const std::size_t back = k.next();
  k.f(0).type("28\r");
  const std::size_t action_28 = k.next();
  k.ret().f(0).ret();
  const std::size_t quiet = k.next();
  k.ret().ret();
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at_key(menu), printer_menu);
  const VirtualTerminal& shown = s.at_key(list);
  EXPECT_EQ(shown.row_trimmed(1), "The Standard Print Sequences Are:");
  EXPECT_EQ(shown.row_trimmed(3),
            " 0  Start Superscript    1  End Superscript      2  Start Subscript");
  EXPECT_EQ(shown.row_trimmed(4), " 3  End Superscript      4  Backspace            5  Underline");
  EXPECT_EQ(shown.row_trimmed(7),
            "12  Vertical            13  Horizontal          14  Return to Default");
  EXPECT_EQ(shown.row_trimmed(12), "27  Start Special 6     28  End Special 6");
  EXPECT_EQ(shown.row_trimmed(14), "Enter The Number Of The Sequence To Examine Or Modify:");
  const std::string out = s.device().output_text();
  EXPECT_TRUE(contains(out, list_first_line));
  EXPECT_TRUE(contains(out, list_last_line));

  // Each refusal: the message on the error line, the list and prompt again below it.
  for (const std::size_t at : {after_29, after_1a, after_ctrl_c}) {
    const VirtualTerminal& screen = s.at_key(at);
    EXPECT_EQ(screen.row_trimmed(1), "Invalid Value") << at;
    EXPECT_EQ(screen.row_attributes(1).substr(0, 13), std::string(13, 'r')) << at;
    EXPECT_EQ(screen.row_trimmed(4), "The Standard Print Sequences Are:") << at;
    EXPECT_EQ(screen.bell_count(), s.at_key(at - 1).bell_count() + 2) << at;
  }

  const std::string action_5 =
      "Push One Of The Following Keys For Action On Standard Sequence Number 5\n"
      "F0    Show Default Sequence\n"
      "F1    Change Default Sequence\n"
      "F2    Show SPINWRITER Sequence\n"
      "F3    Show DIABLO Sequence\n"
      "F4    Show EPSON Sequence\n"
      "F5    Show Dumb Sequence\n"
      "F6    Show PROWRITER Sequence\n"
      "F7    Show MPI Sequence\n"
      "F8    Show OKIDATA 82 and 83 Sequence\n"
      "F9    Show OKIDATA 92 and 93 Sequence\n"
      "F10   Show GEMINI Sequence\n"
      "F11   Show MANNESMANN Sequence\n"
      "F12   Show H25 Sequence\n"
      "\n"
      "RETURN  Return To Printer Menu";
  EXPECT_EQ(s.text_at_key(action), action_5);
  // Not a menu of the engine: a stray key is an invalid value, and the menu stands again.
  EXPECT_EQ(s.text_at_key(after_x), "Invalid Value\n\n\n" + action_5);
  EXPECT_EQ(s.text_at_key(back), printer_menu);
  EXPECT_EQ(s.at_key(action_28).row_trimmed(1),
            "Push One Of The Following Keys For Action On Standard Sequence Number 28");
  // An empty line leaves quietly.
  EXPECT_EQ(s.text_at_key(quiet), printer_menu);
  EXPECT_FALSE(contains(out, exit_question));
}

TEST(StandardSequenceShow, ActiveAndModelSequences) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(0).type("27\r");
  const std::size_t menu = k.next();
  k.f(4);
  const std::size_t epson = k.next();
  k.f(0);
  const std::size_t active = k.next();
  k.f(12);
  const std::size_t h25 = k.next();
  k.ret().ret().ret();
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at_key(menu).row_trimmed(1),
            "Push One Of The Following Keys For Action On Standard Sequence Number 27");

  // The action menu follows below the sequence.
  const std::string epson_27 =
      "Showing Standard Epson Sequence\n\nNumber: 27\nLength: 4\nESC %   01  00\n\n\n"
      "Push One Of The Following Keys For Action On Standard Sequence Number 27";
  EXPECT_EQ(s.text_at_key(epson).substr(0, epson_27.size()), epson_27);
  const std::string active_27 =
      "Showing Standard Default Sequence\n\nNumber: 27\nLength: 0\n\n\n"
      "Push One Of The Following Keys For Action On Standard Sequence Number 27";
  EXPECT_EQ(s.text_at_key(active).substr(0, active_27.size()), active_27);
  EXPECT_EQ(s.at_key(h25).row_trimmed(5), "ESC 1   0   m");
  EXPECT_EQ(s.at_key(h25).row_trimmed(1), "Showing Standard H25 Printer Sequence");
}

// Every key of the display menu and of the action menu reaches its own table.
TEST(StandardSequenceShow, EveryKeyItsModel) {
  struct Shown {
    const char* title;
    const char* sequence_7;  // as the listing shows it
  };
  const Shown models[] = {
      {"Showing Standard Default Sequence", " 7:"},
      {"Showing Standard Dumb Printer Sequence", " 7:"},
      {"Showing Standard Spinwriter Sequence", " 7: ESC }   W"},
      {"Showing Standard Diablo Sequence", " 7: ESC 1E  09"},
      {"Showing Standard Epson Sequence", " 7: ESC 2"},
      {"Showing Standard PROWRITER Printer Sequence", " 7: ESC A"},
      {"Showing Standard MPI Printer Sequence", " 7: ESC 14"},
      {"Showing Standard OKIDATA 82 and 83 Printer Sequence", " 7: ESC 6"},
      {"Showing Standard OKIDATA 92 and 93 Printer Sequence", " 7: ESC 6"},
      {"Showing Standard GEMINI Printer Sequence", " 7: ESC 2"},
      {"Showing Standard MANNESMANN Printer Sequence", " 7: ESC [   3   z"},
      {"Showing Standard H25 Printer Sequence", " 7: ESC [   1   x"},
  };
  // The action menu's keys F0 and F2 to F12, by the row of the table above they show.
  const int action_keys[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::size_t action_rows[] = {0, 2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11};
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(1);
  std::vector<std::size_t> listings;
  for (int key = 0; key < 12; ++key) {
    k.f(key);
    listings.push_back(k.next());
    k.key(' ');
  }
  k.ret().f(0).type("7\r");
  std::vector<std::size_t> shows;
  for (const int key : action_keys) {
    k.f(key);
    shows.push_back(k.next());
  }
  k.ret().ret().ret();
  EXPECT_EQ(s.run(), exit_status::normal);
  for (std::size_t i = 0; i < listings.size(); ++i) {
    EXPECT_EQ(s.at_key(listings[i]).row_trimmed(1), models[i].title) << i;
    std::string left_column = models[i].sequence_7;
    left_column.resize(40, ' ');
    EXPECT_EQ(s.at_key(listings[i]).row_text(10).substr(0, 40), left_column) << i;
  }
  for (std::size_t i = 0; i < shows.size(); ++i) {
    const std::string text = s.text_at_key(shows[i]);
    const std::size_t at = text.find("Showing Standard");
    ASSERT_NE(at, std::string::npos) << i;
    const std::string title = models[action_rows[i]].title;
    EXPECT_EQ(text.substr(at, title.size() + 1), title + "\n") << i;
  }
}

TEST(PrinterType, EpsonThenH25ReplaceTheAreaAndSetTheUnderlineFlag) {
  // EPSON alone, saved.
  Scenario s;
  Script k(s);
  k.to_printer_menu();
  const std::size_t menu = k.next();
  k.f(6);
  const std::size_t types = k.next();
  k.f(3);
  const std::size_t after = k.next();
  k.key(key::f(11));
  const std::size_t refused = k.next();
  k.ret().f(1).f(0);
  const std::size_t listing = k.next();
  k.key('z').ret().ret().f(0).f(0).ret().ret().ret();  // the flag pages up to page 4
  const std::size_t page_4 = k.next();
  k.ret().ret().ret().f(12).ret();
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at_key(menu), printer_menu);
  EXPECT_EQ(s.text_at_key(types),
            "F0    Change Printer To Dumb Dot Matrix\n"
            "F1    Change Printer To SPINWRITER\n"
            "F2    Change Printer To DIABLO\n"
            "F3    Change Printer To EPSON\n"
            "F4    Change Printer To PROWRITER\n"
            "F5    Change Printer To MPI\n"
            "F6    Change Printer To OKIDATA 82 or 83\n"
            "F7    Change Printer To OKIDATA 92 or 93\n"
            "F8    Change Printer To GEMINI\n"
            "F9    Change Printer To MANNESMANN\n"
            "F10   Change Printer To H25\n"
            "\n"
            "RETURN  Return To Printer Menu");
  // No message: the menu again, for another choice.
  EXPECT_EQ(s.text_at_key(after), s.text_at_key(types));
  EXPECT_EQ(s.at_key(refused).row_trimmed(1), " Invalid Key, Try Again");
  EXPECT_EQ(s.at_key(listing).row_trimmed(3),
            " 0: ESC S   0                           15: ESC -   1");
  EXPECT_EQ(s.at_key(page_4).row_trimmed(8), "F7   On    Hardware Underline On Printer");

  const Bytes epson = model_bytes(s, epson_table, 79);
  EXPECT_EQ(saved_region(s), with_area(original_region(s), standard_area, epson));
  EXPECT_EQ(saved_byte(s, flags::hardware_underline_offset), 1);

  // EPSON, then H25: the last choice wins and the flag goes back to 0.
  Scenario t;
  Script m(t);
  m.to_printer_menu().f(6).f(3).f(10).ret().save_and_leave();
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(saved_region(t),
            with_area(original_region(t), standard_area, model_bytes(t, 0x184A, 57)));
  EXPECT_EQ(saved_byte(t, flags::hardware_underline_offset), 0);

  // Dumb makes the area 29 zero bytes again.
  Scenario u;
  Script n(u);
  n.to_printer_menu().f(6).f(9).f(0).ret().save_and_leave();
  EXPECT_EQ(u.run(), exit_status::normal);
  EXPECT_EQ(saved_region(u), original_region(u));
  EXPECT_EQ(saved_byte(u, flags::hardware_underline_offset), 0);
}

struct EveryModel {
  int type_key;
  std::uint16_t table;
  std::uint16_t size;
  std::uint8_t underline;
};

TEST(PrinterType, EveryModelCopiesItsOwnTable) {
  const EveryModel models[] = {{1, 0x15DB, 83, 0}, {2, 0x1630, 65, 0}, {4, 0x16C4, 75, 1},
                               {5, 0x1711, 39, 1}, {6, 0x173A, 38, 0}, {7, 0x1762, 64, 1},
                               {8, 0x17A4, 81, 1}, {9, 0x17F7, 81, 1}};
  for (const EveryModel& model : models) {
    Scenario s;
    Script k(s);
    k.to_printer_menu().f(6).f(model.type_key).ret().save_and_leave();
    EXPECT_EQ(s.run(), exit_status::normal);
    EXPECT_EQ(saved_region(s),
              with_area(original_region(s), standard_area, model_bytes(s, model.table, model.size)))
        << model.type_key;
    EXPECT_EQ(saved_byte(s, flags::hardware_underline_offset), model.underline) << model.type_key;
  }
}

// A size word is trusted only as far as its own table reaches.
TEST(PrinterType, SizeWordsCannotReachBeyondTheirTable) {
  Scenario s;
  poke(s, epson_size_word, "\xFF\xFF");
  poke(s, h25_size_word, std::string("\x00\x10", 2));
  Script k(s);
  k.to_printer_menu().f(6).f(3).ret().save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(saved_region(s),
            with_area(original_region(s), standard_area, model_bytes(s, epson_table, 79)));

  Scenario t;
  poke(t, h25_size_word, std::string("\x00\x10", 2));
  Script m(t);
  m.to_printer_menu().f(6).f(10).ret().save_and_leave();
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(saved_region(t).lengths[standard_area], 57);
}

// A shorter size word is taken: the area then holds fewer sequences than 29, and the editor
// shows the missing ones as empty and refuses to change them.
TEST(PrinterType, AShortSizeWordLeavesFewerSequences) {
  Scenario s;
  poke(s, epson_size_word,
       std::string("\x08\x00", 2));  // sequences 0 and 1, and the length byte of 2
  Script k(s);
  k.to_printer_menu().f(6).f(3).ret().f(1).f(0);
  const std::size_t listing = k.next();
  k.ret().ret().f(0).type("2\r").f(0);
  const std::size_t shown = k.next();
  k.f(1);
  const std::size_t refused = k.next();
  k.ret().f(0).type("1\r").f(1).type("A\r").ret().save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(listing).row_text(3).substr(0, 44),
            " 0: ESC S   0" + std::string(27, ' ') + "15: ");
  EXPECT_EQ(s.at_key(listing).row_trimmed(4), " 1: ESC T                               16:");
  EXPECT_EQ(s.at_key(listing).row_trimmed(5), " 2:                                     17:");
  EXPECT_EQ(s.at_key(shown).row_trimmed(4), "Length: 0");
  EXPECT_EQ(s.at_key(refused).row_trimmed(1), "Invalid Value");
  EXPECT_EQ(s.at_key(refused).row_trimmed(4),
            "Push One Of The Following Keys For Action On Standard Sequence Number 2");
  // Sequence 1 could be changed (A typed over its first byte); the byte behind it was kept.
  EXPECT_EQ(saved_region(s).area(standard_area), (Bytes{3, 0x1B, 0x53, 0x30, 2, 'A', 0x54, 3}));
}

TEST(StandardSequenceChange, ReplacingGrowsOrShrinksTheArea) {
  Scenario s;
  Script k(s);
  // EPSON; sequence 0 (1B 53 30) becomes empty; sequence 28 gets ten bytes.
  k.to_printer_menu().f(6).f(3).ret().f(0).type("0\r").f(1);
  const std::size_t editing = k.next();
  k.key(key::delline).ret();
  const std::size_t after = k.next();
  k.f(0);
  const std::size_t shown = k.next();
  k.ret().f(0).type("28\r").f(1).key(key::s_home).type("ABCDEFGH\r").ret().f(1).f(0);
  const std::size_t listing = k.next();
  k.ret().ret().save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& screen = s.at_key(editing);
  EXPECT_EQ(screen.row_trimmed(1), "Showing Standard Default Sequence");
  EXPECT_EQ(screen.row_trimmed(7), "Enter New String To Replace This One");
  EXPECT_EQ(screen.row_trimmed(10), "The following are special keys:");
  // The marker stands before the byte at the cursor.
  EXPECT_EQ(screen.row_trimmed(18), "hESC S   0");
  EXPECT_EQ(screen.row_attributes(18).substr(0, 2), "g ");
  EXPECT_EQ(screen.row_trimmed(19), "Position: 1, Length: 3");
  // No message after a change: the action menu follows.
  EXPECT_EQ(s.at_key(after).row_trimmed(1),
            "Push One Of The Following Keys For Action On Standard Sequence Number 0");
  EXPECT_EQ(s.at_key(shown).row_trimmed(4), "Length: 0");
  EXPECT_EQ(s.at_key(listing).row_trimmed(16),
            "13:                                     28: ESC %   00  00  A   B   C   D");

  // Sequence 0 (03 1B 53 30) is a single 00; sequence 28, the last, keeps its four bytes and
  // has the eight letters behind them.
  Bytes expected = model_bytes(s, epson_table, 79);
  ASSERT_EQ(Bytes(expected.end() - 5, expected.end()), (Bytes{4, 0x1B, 0x25, 0x00, 0x00}));
  expected.erase(expected.begin(), expected.begin() + 4);
  expected.insert(expected.begin(), 0);
  expected[expected.size() - 5] = 12;
  for (const char c : std::string("ABCDEFGH")) expected.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(saved_region(s), with_area(original_region(s), standard_area, expected));
}

}  // namespace
}  // namespace qv::printer_test
