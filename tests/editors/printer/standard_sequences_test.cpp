/*
 * Drives the standard sequence screens and the printer type menu with scripted keys, then checks
 * the screens met on the way and the bytes saved in QV.EXE. Each test puts keys and marks into a
 * Scenario, calls run(), and only then reads marked screens, output or the saved file. Choosing a
 * printer type copies a model table into the standard area, so the expected bytes come from
 * model_bytes, which cuts the same table out of the fixture's file, and with_area sets them into
 * the original region. A mark stands for one point in the key order, so inserting a key shifts the
 * state that all later marks catch.
 */
#include <gtest/gtest.h>

#include <string>

#include "image/flag_block.h"
#include "printer_fixture.h"
#include "shell/program.h"

namespace qv::printer_test {
namespace {

// A size word lies directly behind its table: 0x1673 plus 79 bytes gives 0x16C2, and the H25 table
// at 0x184A plus 57 bytes gives 0x1883.
constexpr std::uint16_t epson_table = 0x1673;
constexpr std::uint16_t epson_size_word = 0x16C2;
constexpr std::uint16_t h25_size_word = 0x1883;

// Looked for in the raw output, because the padding behind the last name and the line ending are
// lost once a screen row is trimmed.
const char* const list_first_line =
    " 0  Start Superscript    1  End Superscript      2  Start Subscript     \r\n";
// The bare \n after \r\n leaves one blank row, which is why the list ends on row 12 and the prompt
// stands on row 14.
const char* const list_last_line =
    "27  Start Special 6     28  End Special 6       \r\n\nEnter The Number Of The Sequence To "
    "Examine Or Modify: ";

// The bytes of a model table as the fixture lays it out.
Bytes model_bytes(const Scenario& s, std::uint16_t table, std::uint16_t size) {
  // The size comes from the caller and not from the table's size word, so the expected bytes stay
  // the same when a test pokes that word.
  const auto& file = s.original();
  const std::size_t at = test::edat_file_index(s.options(), table);
  return {file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size)};
}

// Numbers 0 to 28 are accepted. 29, a malformed number and Ctrl-C all end in the same refusal,
// while an empty line goes back to the printer menu without a message.
TEST(StandardSequenceNumber, ListPromptAndRefusals) {
  Scenario s;
  to_printer_menu(s);
  s.mark("menu");
  s.key(key::f(0));
  s.mark("list");
  // The "before" mark is set after the digits and ahead of RETURN, so the bell count compared
  // later covers the refusal alone.
  s.keys("29").mark("before_29").key(key::ret).mark("after_29");
  s.keys("-1\r1a").mark("before_1a").key(key::ret).mark("after_1a");
  s.mark("before_ctrl_c").ctrl_c().mark("after_ctrl_c");
  // A leading zero is accepted: 05 opens the action menu of sequence 5.
  s.keys("05\r");
  s.mark("action");
  s.key('x');
  s.mark("after_x");
  s.key(key::ret);
  s.mark("back");
  s.key(key::f(0)).keys("28\r");
  s.mark("action_28");
  // The first RETURN leaves the action menu, F0 opens the number prompt again, and the second
  // RETURN is the empty line there.
  s.key(key::ret).key(key::f(0)).key(key::ret);
  s.mark("quiet");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at("menu"), printer_menu);
  const VirtualTerminal& shown = s.at("list");
  EXPECT_EQ(shown.row_trimmed(1), "The Standard Print Sequences Are:");
  // Three names share a row and the first row is 3, so entry n stands on row 3 + n / 3: entry 14
  // on row 7, entry 27 on row 12.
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
  for (const std::string at : {"29", "1a", "ctrl_c"}) {
    const VirtualTerminal& screen = s.at("after_" + at);
    EXPECT_EQ(screen.row_trimmed(1), "Invalid Value") << at;
    // 13 is the length of "Invalid Value", so the whole message has to carry the attribute.
    EXPECT_EQ(screen.row_attributes(1).substr(0, 13), std::string(13, 'r')) << at;
    EXPECT_EQ(screen.row_trimmed(4), "The Standard Print Sequences Are:") << at;
    // A refusal rings exactly two bells, whether RETURN or Ctrl-C brought it about.
    EXPECT_EQ(screen.bell_count(), s.at("before_" + at).bell_count() + 2) << at;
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
  EXPECT_EQ(s.text_at("action"), action_5);
  // Not a menu of the engine: a stray key is an invalid value, and the menu stands again.
  EXPECT_EQ(s.text_at("after_x"), "Invalid Value\n\n\n" + action_5);
  EXPECT_EQ(s.text_at("back"), printer_menu);
  EXPECT_EQ(s.at("action_28").row_trimmed(1),
            "Push One Of The Following Keys For Action On Standard Sequence Number 28");
  // An empty line leaves quietly.
  EXPECT_EQ(s.text_at("quiet"), printer_menu);
  // The question must not appear anywhere in the output: Ctrl-C at the number prompt is only a
  // refused entry, and a session that changed nothing may leave unasked.
  EXPECT_FALSE(contains(out, exit_question));
}

// No printer type is chosen here, so the active sequence 27 is empty while the model tables still
// show theirs. Looking at a model therefore does not depend on what is active.
TEST(StandardSequenceShow, ActiveAndModelSequences) {
  Scenario s;
  to_printer_menu(s).key(key::f(0)).keys("27\r");
  s.mark("menu");
  // The action menu stands again after each sequence shown, so the next F key can follow without a
  // RETURN between them.
  s.key(key::f(4));
  s.mark("epson");
  s.key(key::f(0));
  s.mark("active");
  s.key(key::f(12));
  s.mark("h25");
  s.key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("menu").row_trimmed(1),
            "Push One Of The Following Keys For Action On Standard Sequence Number 27");

  // The action menu follows below the sequence.
  const std::string epson_27 =
      "Showing Standard Epson Sequence\n\nNumber: 27\nLength: 4\nESC %   01  00\n\n\n"
      "Push One Of The Following Keys For Action On Standard Sequence Number 27";
  // Each byte takes a cell of four columns, and only the start of the screen is compared because
  // the rest of the action menu follows.
  EXPECT_EQ(s.text_at("epson").substr(0, epson_27.size()), epson_27);
  const std::string active_27 =
      "Showing Standard Default Sequence\n\nNumber: 27\nLength: 0\n\n\n"
      "Push One Of The Following Keys For Action On Standard Sequence Number 27";
  // An empty sequence prints no line of bytes, so the menu begins on row 7 instead of row 8.
  EXPECT_EQ(s.text_at("active").substr(0, active_27.size()), active_27);
  EXPECT_EQ(s.at("h25").row_trimmed(5), "ESC 1   0   m");
  EXPECT_EQ(s.at("h25").row_trimmed(1), "Showing Standard H25 Printer Sequence");
}

// Every key of the display menu and of the action menu reaches its own table.
TEST(StandardSequenceShow, EveryKeyItsModel) {
  // Sequence 7 is the same in some models, such as EPSON and GEMINI, so the title is needed to
  // tell those apart.
  struct Shown {
    const char* title;
    const char* sequence_7;  // as the listing shows it
  };
  // The rows are in the order of the display menu's keys, F0 to F11, and the index i is used both
  // as the key number and as the row.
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
  // The two menus order the models differently: Dumb is row 1 here but F5 in the action menu, so
  // F2, F3 and F4 show rows 2, 3 and 4 and F5 goes back to row 1. F1 is left out of the keys
  // because it changes the sequence instead of showing one.
  const std::size_t action_rows[] = {0, 2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11};
  Scenario s;
  to_printer_menu(s).key(key::f(1));
  for (int key = 0; key < 12; ++key) {
    s.key(key::f(key)).mark("listing " + std::to_string(key));
    // A listing waits for a key before the display menu returns; without the blank, the next F key
    // would be used up by that wait.
    s.key(' ');
  }
  s.key(key::ret).key(key::f(0)).keys("7\r");
  for (const int key : action_keys) s.key(key::f(key)).mark("show F" + std::to_string(key));
  s.key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  for (std::size_t i = 0; i < std::size(models); ++i) {
    const VirtualTerminal& listing = s.at("listing " + std::to_string(i));
    EXPECT_EQ(listing.row_trimmed(1), models[i].title) << i;
    std::string left_column = models[i].sequence_7;
    left_column.resize(40, ' ');
    // Sequence n of the left column stands on row 3 + n, so 7 is on row 10. The column is 40 wide,
    // and padding the expected text to that width proves that nothing follows the sequence's
    // bytes.
    EXPECT_EQ(listing.row_text(10).substr(0, 40), left_column) << i;
  }
  for (std::size_t i = 0; i < std::size(action_keys); ++i) {
    const std::string text = s.text_at("show F" + std::to_string(action_keys[i]));
    const std::size_t at = text.find("Showing Standard");
    // Stops before substr, which throws when its start lies beyond the end of the text.
    ASSERT_NE(at, std::string::npos) << i;
    const std::string title = models[action_rows[i]].title;
    // The newline is part of the comparison, so a longer title that merely begins with the
    // expected one fails.
    EXPECT_EQ(text.substr(at, title.size() + 1), title + "\n") << i;
  }
}

// Three sessions check the choice of a type: one type alone, a second type over the first, and
// Dumb over another type. In each, the underline flag must follow the last choice.
TEST(PrinterType, EpsonThenH25ReplaceTheAreaAndSetTheUnderlineFlag) {
  // EPSON alone, saved.
  Scenario s;
  to_printer_menu(s);
  s.mark("menu");
  s.key(key::f(6));
  s.mark("types");
  s.key(key::f(3));
  s.mark("after");
  // The type menu ends at F10, so F11 is the first function key that it refuses.
  s.key(key::f(11));
  s.mark("refused");
  s.key(key::ret).key(key::f(1)).key(key::f(0));
  s.mark("listing");
  // The z only ends the wait of the listing. Two RETURNs then lead through the printer menu to the
  // main menu, where the flag pages are opened.
  s.key('z')
      .key(key::ret)
      .key(key::ret)
      .key(key::f(0))
      .key(key::f(0))
      .key(key::ret)
      .key(key::ret)
      .key(key::ret);  // the flag pages up to page 4
  s.mark("page_4");
  // save_and_leave begins with a RETURN of its own, which is the third one counted from page 4.
  s.key(key::ret).key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at("menu"), printer_menu);
  EXPECT_EQ(s.text_at("types"),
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
  EXPECT_EQ(s.text_at("after"), s.text_at("types"));
  EXPECT_EQ(s.at("refused").row_trimmed(1), " Invalid Key, Try Again");
  EXPECT_EQ(s.at("listing").row_trimmed(3),
            " 0: ESC S   0                           15: ESC -   1");
  EXPECT_EQ(s.at("page_4").row_trimmed(8), "F7   On    Hardware Underline On Printer");

  const Bytes epson = model_bytes(s, epson_table, 79);
  // The EPSON table puts 79 bytes where 29 stood, so with_area moves the start of every later area
  // up by 50.
  EXPECT_EQ(saved_region(s), with_area(original_region(s), standard_area, epson));
  EXPECT_EQ(saved_byte(s, flags::hardware_underline_offset), 1);

  // EPSON, then H25: the last choice wins and the flag goes back to 0.
  Scenario t;
  // Both types are chosen without leaving the menu. H25 has to replace the 79 EPSON bytes entirely
  // and leave its own 57, not write over their beginning.
  to_printer_menu(t)
      .key(key::f(6))
      .key(key::f(3))
      .key(key::f(10))
      .key(key::ret)
      .key(key::ret)
      .key(key::f(12))
      .key(key::ret);
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(saved_region(t),
            with_area(original_region(t), standard_area, model_bytes(t, 0x184A, 57)));
  EXPECT_EQ(saved_byte(t, flags::hardware_underline_offset), 0);

  // Dumb makes the area 29 zero bytes again.
  Scenario u;
  // MANNESMANN comes first because it sets the underline flag and brings 81 bytes; only then do
  // the original region and a flag of 0 show that Dumb undoes both.
  to_printer_menu(u)
      .key(key::f(6))
      .key(key::f(9))
      .key(key::f(0))
      .key(key::ret)
      .key(key::ret)
      .key(key::f(12))
      .key(key::ret);
  EXPECT_EQ(u.run(), exit_status::normal);
  EXPECT_EQ(saved_region(u), original_region(u));
  EXPECT_EQ(saved_byte(u, flags::hardware_underline_offset), 0);
}

// One row of expectations: the F key in the type menu, the offset and length of the table it
// copies, and the flag byte saved with it.
struct EveryModel {
  int type_key;
  std::uint16_t table;
  std::uint16_t size;
  std::uint8_t underline;
};

TEST(PrinterType, EveryModelCopiesItsOwnTable) {
  // The tables lie back to back with a two-byte size word between them: 0x15DB plus 83 is 0x162E,
  // and two more give 0x1630, the next table. F0, F3 and F10 are missing because the test before
  // this one covers them.
  const EveryModel models[] = {{1, 0x15DB, 83, 0}, {2, 0x1630, 65, 0}, {4, 0x16C4, 75, 1},
                               {5, 0x1711, 39, 1}, {6, 0x173A, 38, 0}, {7, 0x1762, 64, 1},
                               {8, 0x17A4, 81, 1}, {9, 0x17F7, 81, 1}};
  // A fresh Scenario for each model keeps one choice from hiding what the next one fails to write.
  // The key number is printed on failure to name the row.
  for (const EveryModel& model : models) {
    Scenario s;
    to_printer_menu(s)
        .key(key::f(6))
        .key(key::f(model.type_key))
        .key(key::ret)
        .key(key::ret)
        .key(key::f(12))
        .key(key::ret);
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
  // The word now claims 65535 bytes, yet the 79 of the table are all that may be copied.
  poke(s, epson_size_word, "\xFF\xFF");
  // The low byte comes first, so this is 0x1000, or 4096. The length 2 is passed because the
  // leading zero would otherwise end the string before its first byte.
  poke(s, h25_size_word, std::string("\x00\x10", 2));
  to_printer_menu(s)
      .key(key::f(6))
      .key(key::f(3))
      .key(key::ret)
      .key(key::ret)
      .key(key::f(12))
      .key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(saved_region(s),
            with_area(original_region(s), standard_area, model_bytes(s, epson_table, 79)));

  Scenario t;
  poke(t, h25_size_word, std::string("\x00\x10", 2));
  to_printer_menu(t)
      .key(key::f(6))
      .key(key::f(10))
      .key(key::ret)
      .key(key::ret)
      .key(key::f(12))
      .key(key::ret);
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(saved_region(t).lengths[standard_area], 57);
}

// A shorter size word is taken: the area then holds fewer sequences than 29, and the editor
// shows the missing ones as empty and refuses to change them.
TEST(PrinterType, AShortSizeWordLeavesFewerSequences) {
  // Eight bytes are 03 1B 53 30, then 02 1B 54, then 03. The last one announces three bytes that
  // the area no longer holds, so sequence 2 has a length byte but no content.
  Scenario s;
  poke(s, epson_size_word,
       std::string("\x08\x00", 2));  // sequences 0 and 1, and the length byte of 2
  to_printer_menu(s).key(key::f(6)).key(key::f(3)).key(key::ret).key(key::f(1)).key(key::f(0));
  s.mark("listing");
  // The first RETURN ends the wait of the listing and the second leaves the display menu. Sequence
  // 2 can still be picked and shown; only changing it is refused.
  s.key(key::ret).key(key::ret).key(key::f(0)).keys("2\r").key(key::f(0));
  s.mark("shown");
  s.key(key::f(1));
  s.mark("refused");
  s.key(key::ret).key(key::f(0)).keys("1\r").key(key::f(1)).keys("A\r").key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);

  // The text of sequence 0 is 13 characters, and 27 blanks bring it to column 40, where the right
  // column begins.
  EXPECT_EQ(s.at("listing").row_text(3).substr(0, 44),
            " 0: ESC S   0" + std::string(27, ' ') + "15: ");
  EXPECT_EQ(s.at("listing").row_trimmed(4), " 1: ESC T                               16:");
  EXPECT_EQ(s.at("listing").row_trimmed(5), " 2:                                     17:");
  EXPECT_EQ(s.at("shown").row_trimmed(4), "Length: 0");
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Invalid Value");
  EXPECT_EQ(s.at("refused").row_trimmed(4),
            "Push One Of The Following Keys For Action On Standard Sequence Number 2");
  // Sequence 1 could be changed (A typed over its first byte); the byte behind it was kept.
  EXPECT_EQ(saved_region(s).area(standard_area), (Bytes{3, 0x1B, 0x53, 0x30, 2, 'A', 0x54, 3}));
}

// Sequence 0 loses three bytes and sequence 28 gains eight, so the area goes from 79 to 84 bytes.
// One edit is at the front of the area and the other at its end, so both a shift of the rest and a
// plain extension are covered.
TEST(StandardSequenceChange, ReplacingGrowsOrShrinksTheArea) {
  Scenario s;
  // EPSON; sequence 0 (1B 53 30) becomes empty; sequence 28 gets ten bytes.
  to_printer_menu(s).key(key::f(6)).key(key::f(3)).key(key::ret).key(key::f(0)).keys("0\r").key(
      key::f(1));
  s.mark("editing");
  // DELLINE empties the edit and RETURN stores it, leaving only a length byte of 0.
  s.key(key::delline).key(key::ret);
  s.mark("after");
  s.key(key::f(0));
  s.mark("shown");
  // The cursor starts on the first byte, where typing replaces. The s_home key moves it behind the
  // last byte, so the eight letters are appended.
  s.key(key::ret)
      .key(key::f(0))
      .keys("28\r")
      .key(key::f(1))
      .key(key::s_home)
      .keys("ABCDEFGH\r")
      .key(key::ret)
      .key(key::f(1))
      .key(key::f(0));
  s.mark("listing");
  s.key(key::ret).key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& screen = s.at("editing");
  EXPECT_EQ(screen.row_trimmed(1), "Showing Standard Default Sequence");
  EXPECT_EQ(screen.row_trimmed(7), "Enter New String To Replace This One");
  EXPECT_EQ(screen.row_trimmed(10), "The following are special keys:");
  // The marker stands before the byte at the cursor.
  EXPECT_EQ(screen.row_trimmed(18), "hESC S   0");
  EXPECT_EQ(screen.row_attributes(18).substr(0, 2), "g ");
  EXPECT_EQ(screen.row_trimmed(19), "Position: 1, Length: 3");
  // No message after a change: the action menu follows.
  EXPECT_EQ(s.at("after").row_trimmed(1),
            "Push One Of The Following Keys For Action On Standard Sequence Number 0");
  EXPECT_EQ(s.at("shown").row_trimmed(4), "Length: 0");
  // A listing shows the first eight bytes of a sequence, so E to H are stored but not seen here.
  EXPECT_EQ(s.at("listing").row_trimmed(16),
            "13:                                     28: ESC %   00  00  A   B   C   D");

  // Sequence 0 (03 1B 53 30) is a single 00; sequence 28, the last, keeps its four bytes and
  // has the eight letters behind them.
  Bytes expected = model_bytes(s, epson_table, 79);
  // Confirms that the table ends with the length byte and four bytes of sequence 28, which the
  // index used below relies on.
  ASSERT_EQ(Bytes(expected.end() - 5, expected.end()), (Bytes{4, 0x1B, 0x25, 0x00, 0x00}));
  expected.erase(expected.begin(), expected.begin() + 4);
  expected.insert(expected.begin(), 0);
  // Still counted from the end, so it has to come before the letters are appended. After the
  // change at the front there are 76 bytes, and index 71 is the length byte of sequence 28: 4 + 8
  // = 12.
  expected[expected.size() - 5] = 12;
  for (const char c : std::string("ABCDEFGH")) expected.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(saved_region(s), with_area(original_region(s), standard_area, expected));
}

}  // namespace
}  // namespace qv::printer_test
