/*
 * Types user print sequences into the byte string editor and checks the screens, the listing and
 * the user area that is saved. A number picked from the printer menu opens the editor at once;
 * RETURN or the hundredth byte stores the edit, and Ctrl-C drops it. Expected areas start from a
 * table of empty sequences, in which a test sets one length byte and inserts the bytes behind it.
 * The last test first restores the table from a file, because the editor alone does not produce
 * short tables or sequences of more than 100 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"
#include "shell/program.h"

namespace qv::printer_test {
namespace {

// An empty sequence is just its length byte 0, so thirty of them take thirty bytes and sequence n
// has index n until something is inserted before it.
Bytes empty_user_table() {
  return Bytes(30, 0x00);
}

TEST(UserSequenceChange, NumbersUpTo29AndTheAreasBehindMove) {
  Scenario s;
  to_printer_menu(s).key(key::f(2));
  s.mark("prompt");
  // 30 is the first number beyond the table. The prompt stays after the refusal, so the empty line
  // that follows is what leads back to the menu.
  s.keys("30\r");
  s.mark("refused");
  s.key(key::ret);
  s.mark("quiet");
  s.key(key::f(2)).keys("0\r");
  s.mark("editor");
  s.keys("12345\r");
  s.mark("after");
  s.key(key::f(2)).keys("29\r");
  s.mark("editor_29");
  // RETURN with nothing typed stores sequence 29 as empty, so the expected area below holds a
  // change in sequence 0 only.
  s.key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at("prompt"), "Enter Number Of User Print Sequence: (0 - 29)");
  EXPECT_EQ(s.text_at("refused"),
            "Invalid Value\n\n\nEnter Number Of User Print Sequence: (0 - 29)");
  EXPECT_EQ(s.at("refused").row_attributes(1).substr(0, 13), std::string(13, 'r'));
  EXPECT_EQ(s.text_at("quiet"), printer_menu);

  // Straight into the editor: no action menu, no "replace" line.
  const VirtualTerminal& screen = s.at("editor");
  EXPECT_EQ(screen.row_trimmed(1), "Current User Sequence Number 0 Has Length 0");
  EXPECT_EQ(screen.row_trimmed(3), "Sequence:");
  EXPECT_EQ(screen.row_trimmed(10), "The following are special keys:");
  EXPECT_EQ(screen.row_trimmed(17), "Push ESC followed by two hex digits to enter any hex value.");
  EXPECT_EQ(screen.row_trimmed(18), "h");
  EXPECT_EQ(screen.row_trimmed(19), "Position: 1, Length: 0");
  EXPECT_EQ(screen.row_trimmed(20), "Push A Key:");
  EXPECT_EQ(s.text_at("after"), printer_menu);
  EXPECT_EQ(s.at("editor_29").row_trimmed(1), "Current User Sequence Number 29 Has Length 0");

  Bytes expected = empty_user_table();
  expected[0] = 5;
  expected.insert(expected.begin() + 1, {'1', '2', '3', '4', '5'});
  // The area grows from 30 to 35 bytes, and with_area moves every later start by 5.
  EXPECT_EQ(saved_region(s), with_area(original_region(s), user_area, expected));
}

TEST(UserSequenceChange, TheByteStringEditorsKeys) {
  Scenario s;
  to_printer_menu(s).key(key::f(2)).keys("3\r");
  s.mark("start");
  s.keys({key::left, key::del, key::right, key::ichr});  // nothing to do: a bell each
  s.mark("after_bells");
  // Home goes to the first byte, and ICHR puts a 00 in front of it while the cursor stays at
  // position 1.
  s.keys("AB").key(key::home).key(key::ichr);
  s.mark("inserted");
  // Right steps to position 2, Z replaces the A there, and s_home moves behind the B, so the
  // following bytes are appended.
  s.key(key::right).keys("Z").key(key::s_home);
  s.key(key::esc).mark("after_esc").key('1').mark("after_digit").key('B').mark("after_byte");
  s.keys({key::esc, key::ret, key::esc, key::left});  // RETURN and Left as data
  // G is no hex digit, so the pending 1 is given up with it and the length stays 6.
  s.keys({key::esc, '1', 'G'});                       // dropped
  s.mark("dropped");
  // DEL removes the byte before the cursor: AF makes the length 7, and DEL brings it back to 6
  // with the cursor at position 7.
  s.keys({key::esc, 'a', 'f', key::del});  // AF typed, then deleted
  s.mark("before_end");
  s.key(key::ret);
  // Ctrl-C drops the edit of sequence 4.
  s.key(key::f(2)).keys("4\r").keys("XY").ctrl_c();
  s.mark("cancelled");
  // DELLINE empties sequence 3 again... but only in an edit that is then cancelled.
  s.key(key::f(2)).keys("3\r").key(key::delline).ctrl_c();
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("after_bells").bell_count(), s.at("start").bell_count() + 4);
  EXPECT_EQ(s.at("inserted").row_trimmed(18), "h00  A   B");
  EXPECT_EQ(s.at("inserted").row_trimmed(19), "Position: 1, Length: 3");
  EXPECT_EQ(s.at("after_esc").row_trimmed(20), "ESC Entered, Enter a Special Key or Hex Digit:");
  EXPECT_EQ(s.at("after_digit").row_trimmed(20), "1 Entered, Enter A Second Hex Digit:");
  EXPECT_EQ(s.at("after_byte").row_trimmed(20), "Push A Key:");
  EXPECT_EQ(s.at("dropped").row_trimmed(20), "Push A Key:");
  EXPECT_EQ(s.at("before_end").row_trimmed(18), "00  Z   B   ESC 0D  A8 h");
  EXPECT_EQ(s.at("before_end").row_trimmed(19), "Position: 7, Length: 6");
  EXPECT_EQ(s.text_at("cancelled"), printer_menu);

  Bytes expected = empty_user_table();
  // The six bytes are still there although DELLINE emptied a later edit, and sequence 4 is still
  // empty, because Ctrl-C ended both of those edits.
  expected[3] = 6;
  expected.insert(expected.begin() + 4, {0x00, 'Z', 'B', 0x1B, 0x0D, 0xA8});
  EXPECT_EQ(saved_region(s).area(user_area), expected);
}

TEST(UserSequenceChange, TheHundredthByteEndsTheEdit) {
  Scenario s;
  to_printer_menu(s).key(key::f(2)).keys("7\r").keys(std::string(99, 'x'));
  s.mark("at_99");
  // No RETURN follows: the hundredth byte itself stores the sequence, and the keys of
  // save_and_leave already go to the printer menu.
  s.keys("x");
  s.mark("after");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  // Five lines of twenty cells, the marker on the sixth.
  EXPECT_EQ(s.at("at_99").row_trimmed(23), "Position: 100, Length: 99");
  EXPECT_EQ(s.text_at("after"), printer_menu);
  // Searched in the raw output, since the printer menu has replaced the message on the screen by
  // the time of the mark.
  EXPECT_TRUE(contains(s.device().output_text(), "\r\n\aMaximum String Length Reached\r\n"));

  Bytes expected = empty_user_table();
  expected[7] = 100;
  expected.insert(expected.begin() + 8, 100, 'x');
  EXPECT_EQ(saved_region(s).area(user_area), expected);
}

TEST(UserSequenceDisplay, TwoColumnsOfTheFirstEightBytes) {
  Scenario s;
  // Twelve bytes are stored so that the listing has to stop after H, the eighth.
  to_printer_menu(s).key(key::f(2)).keys("0\r").keys("ABCDEFGHIJKL\r");
  s.key(key::f(2)).keys("16\r").key(key::esc).keys("1b$'").keys("]\r");
  s.key(key::f(3));
  s.mark("listing");
  s.key('q');
  s.mark("after");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& screen = s.at("listing");
  EXPECT_EQ(screen.row_trimmed(1), "User Print Sequences");
  EXPECT_EQ(screen.row_trimmed(3), " 0: A   B   C   D   E   F   G   H       15:");
  // The byte 0x24 shows as 0xA4, whose low seven bits the terminal shows as "$".
  EXPECT_EQ(screen.row_trimmed(4), " 1:                                     16: ESC $       }");
  EXPECT_EQ(screen.row_trimmed(17), "14:                                     29:");
  EXPECT_EQ(screen.row_trimmed(21), "Push Any Key To Continue");
  EXPECT_EQ(s.text_at("after"), printer_menu);
  // ESC Y sets the cursor, with 32 added to row and column counted from 0: # is row 3 and H is
  // column 40, which is row 4 of the screen as counted above.
  EXPECT_TRUE(contains(s.device().output_text(), "\x1bY#H16: ESC \xA4       }   \x1bY$H17: "));
}

// A table restored from a file made elsewhere.
TEST(UserSequenceRestored, FewerSequencesAndOverlongOnes) {
  Scenario s;
  // Ten zero bytes make a table of ten empty sequences, 0 to 9.
  s.write_file("SHORT.SAV", Bytes(10, 0x00));
  to_printer_menu(s).key(key::f(7)).key(key::f(3)).keys("SHORT\r").key(key::ret);
  // The prompt still offers 0 to 29, but the limit is what the table holds: 15 is refused, and 9,
  // the last one present, can be changed.
  s.key(key::f(2)).keys("15\r");
  s.mark("refused");
  s.keys("9\r").keys("Q\r");
  s.key(key::f(3));
  s.mark("listing");
  s.key(' ');
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Invalid Value");
  EXPECT_EQ(s.at("refused").row_trimmed(4), "Enter Number Of User Print Sequence: (0 - 29)");
  EXPECT_EQ(s.at("listing").row_trimmed(12), " 9: Q                                   24:");
  Bytes expected(10, 0x00);
  expected[9] = 1;
  expected.push_back('Q');
  // The area shrinks from 30 to 11 bytes. The difference in with_area wraps around as a 16-bit
  // value, and adding it still moves the later starts back by 19.
  EXPECT_EQ(saved_region(s), with_area(original_region(s), user_area, expected));

  // 150 bytes in sequence 0: the editor holds the first 100 and ends at once at its limit.
  Scenario t;
  // Round brackets make one element of value 150, the length byte; braces would make two elements.
  Bytes file(1, 150);
  for (int i = 0; i < 150; ++i) file.push_back(static_cast<std::uint8_t>(i));
  file.insert(file.end(), 29, 0x00);
  t.write_file("LONG.SAV", file);
  to_printer_menu(t).key(key::f(7)).key(key::f(3)).keys("LONG\r").key(key::ret).key(key::f(2)).keys(
      "0\r");
  t.mark("after");
  save_and_leave(t);
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(t.text_at("after"), printer_menu);
  EXPECT_TRUE(contains(t.device().output_text(),
                       std::string("Current User Sequence Number 0\0\0\0\0 Has Length 150\0\0")));
  EXPECT_TRUE(contains(t.device().output_text(), "Maximum String Length Reached"));
  // The first 100 bytes are stored under a new length byte and the other 50 are gone, so the 29
  // empty sequences follow directly and the area is 130 bytes long.
  Bytes expected_long(1, 100);
  for (int i = 0; i < 100; ++i) expected_long.push_back(static_cast<std::uint8_t>(i));
  expected_long.insert(expected_long.end(), 29, 0x00);
  EXPECT_EQ(saved_region(t).area(user_area), expected_long);
}

}  // namespace
}  // namespace qv::printer_test
