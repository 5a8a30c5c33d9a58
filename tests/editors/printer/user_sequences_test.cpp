#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"
#include "shell/program.h"

namespace qv::printer_test {
namespace {

Bytes empty_user_table() {
  return Bytes(30, 0x00);
}

TEST(UserSequenceChange, NumbersUpTo29AndTheAreasBehindMove) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(2);
  const std::size_t prompt = k.next();
  k.type("30\r");
  const std::size_t refused = k.next();
  k.ret();
  const std::size_t quiet = k.next();
  k.f(2).type("0\r");
  const std::size_t editor = k.next();
  k.type("12345\r");
  const std::size_t after = k.next();
  k.f(2).type("29\r");
  const std::size_t editor_29 = k.next();
  k.ret().save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.text_at_key(prompt), "Enter Number Of User Print Sequence: (0 - 29)");
  EXPECT_EQ(s.text_at_key(refused),
            "Invalid Value\n\n\nEnter Number Of User Print Sequence: (0 - 29)");
  EXPECT_EQ(s.at_key(refused).row_attributes(1).substr(0, 13), std::string(13, 'r'));
  EXPECT_EQ(s.text_at_key(quiet), printer_menu);

  // Straight into the editor: no action menu, no "replace" line.
  const VirtualTerminal& screen = s.at_key(editor);
  EXPECT_EQ(screen.row_trimmed(1), "Current User Sequence Number 0 Has Length 0");
  EXPECT_EQ(screen.row_trimmed(3), "Sequence:");
  EXPECT_EQ(screen.row_trimmed(10), "The following are special keys:");
  EXPECT_EQ(screen.row_trimmed(17), "Push ESC followed by two hex digits to enter any hex value.");
  EXPECT_EQ(screen.row_trimmed(18), "h");
  EXPECT_EQ(screen.row_trimmed(19), "Position: 1, Length: 0");
  EXPECT_EQ(screen.row_trimmed(20), "Push A Key:");
  EXPECT_EQ(s.text_at_key(after), printer_menu);
  EXPECT_EQ(s.at_key(editor_29).row_trimmed(1), "Current User Sequence Number 29 Has Length 0");

  Bytes expected = empty_user_table();
  expected[0] = 5;
  expected.insert(expected.begin() + 1, {'1', '2', '3', '4', '5'});
  EXPECT_EQ(saved_region(s), with_area(original_region(s), user_area, expected));
}

TEST(UserSequenceChange, TheByteStringEditorsKeys) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(2).type("3\r");
  const std::size_t start = k.next();
  k.keys({key::left, key::del, key::right, key::ichr});  // nothing to do: a bell each
  const std::size_t after_bells = k.next();
  k.type("AB").key(key::home).key(key::ichr);
  const std::size_t inserted = k.next();
  k.key(key::right).type("Z").key(key::s_home);
  k.key(key::esc);
  const std::size_t esc = k.next();  // the key after ESC
  k.key('1');
  const std::size_t first_digit = k.next();  // the key after the first digit
  k.key('B');
  k.keys({key::esc, key::ret, key::esc, key::left});  // RETURN and Left as data
  k.keys({key::esc, '1', 'G'});                       // dropped
  const std::size_t dropped = k.next();
  k.keys({key::esc, 'a', 'f', key::del});  // AF typed, then deleted
  const std::size_t before_end = k.next();
  k.ret();
  // Ctrl-C drops the edit of sequence 4.
  k.f(2).type("4\r").type("XY").ctrl_c();
  const std::size_t cancelled = k.next();
  // DELLINE empties sequence 3 again... but only in an edit that is then cancelled.
  k.f(2).type("3\r").key(key::delline).ctrl_c();
  k.save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at_key(after_bells).bell_count(), s.at_key(start).bell_count() + 4);
  EXPECT_EQ(s.at_key(inserted).row_trimmed(18), "h00  A   B");
  EXPECT_EQ(s.at_key(inserted).row_trimmed(19), "Position: 1, Length: 3");
  EXPECT_EQ(s.at_key(esc).row_trimmed(20), "ESC Entered, Enter a Special Key or Hex Digit:");
  EXPECT_EQ(s.at_key(first_digit).row_trimmed(20), "1 Entered, Enter A Second Hex Digit:");
  EXPECT_EQ(s.at_key(first_digit + 1).row_trimmed(20), "Push A Key:");
  EXPECT_EQ(s.at_key(dropped).row_trimmed(20), "Push A Key:");
  EXPECT_EQ(s.at_key(before_end).row_trimmed(18), "00  Z   B   ESC 0D  A8 h");
  EXPECT_EQ(s.at_key(before_end).row_trimmed(19), "Position: 7, Length: 6");
  EXPECT_EQ(s.text_at_key(cancelled), printer_menu);

  Bytes expected = empty_user_table();
  expected[3] = 6;
  expected.insert(expected.begin() + 4, {0x00, 'Z', 'B', 0x1B, 0x0D, 0xA8});
  EXPECT_EQ(saved_region(s).area(user_area), expected);
}

TEST(UserSequenceChange, TheHundredthByteEndsTheEdit) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(2).type("7\r").type(std::string(99, 'x'));
  const std::size_t at_99 = k.next();
  k.type("x");
  const std::size_t after = k.next();
  k.save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  // Five lines of twenty cells, the marker on the sixth.
  EXPECT_EQ(s.at_key(at_99).row_trimmed(23), "Position: 100, Length: 99");
  EXPECT_EQ(s.text_at_key(after), printer_menu);
  EXPECT_TRUE(contains(s.device().output_text(), "\r\n\aMaximum String Length Reached\r\n"));

  Bytes expected = empty_user_table();
  expected[7] = 100;
  expected.insert(expected.begin() + 8, 100, 'x');
  EXPECT_EQ(saved_region(s).area(user_area), expected);
}

TEST(UserSequenceDisplay, TwoColumnsOfTheFirstEightBytes) {
  Scenario s;
  Script k(s);
  k.to_printer_menu().f(2).type("0\r").type("ABCDEFGHIJKL\r");
  k.f(2).type("16\r").key(key::esc).type("1b$'").type("]\r");
  k.f(3);
  const std::size_t listing = k.next();
  k.key('q');
  const std::size_t after = k.next();
  k.save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& screen = s.at_key(listing);
  EXPECT_EQ(screen.row_trimmed(1), "User Print Sequences");
  EXPECT_EQ(screen.row_trimmed(3), " 0: A   B   C   D   E   F   G   H       15:");
  // The byte 0x24 shows as 0xA4, whose low seven bits the terminal shows as "$".
  EXPECT_EQ(screen.row_trimmed(4), " 1:                                     16: ESC $       }");
  EXPECT_EQ(screen.row_trimmed(17), "14:                                     29:");
  EXPECT_EQ(screen.row_trimmed(21), "Push Any Key To Continue");
  EXPECT_EQ(s.text_at_key(after), printer_menu);
  EXPECT_TRUE(contains(s.device().output_text(), "\x1bY#H16: ESC \xA4       }   \x1bY$H17: "));
}

// A table restored from a file made elsewhere.
TEST(UserSequenceRestored, FewerSequencesAndOverlongOnes) {
  Scenario s;
  s.write_file("SHORT.SAV", Bytes(10, 0x00));
  Script k(s);
  k.to_printer_menu().f(7).f(3).type("SHORT\r").ret();
  k.f(2).type("15\r");
  const std::size_t refused = k.next();
  k.type("9\r").type("Q\r");
  k.f(3);
  const std::size_t listing = k.next();
  k.key(' ').save_and_leave();
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at_key(refused).row_trimmed(1), "Invalid Value");
  EXPECT_EQ(s.at_key(refused).row_trimmed(4), "Enter Number Of User Print Sequence: (0 - 29)");
  EXPECT_EQ(s.at_key(listing).row_trimmed(12), " 9: Q                                   24:");
  Bytes expected(10, 0x00);
  expected[9] = 1;
  expected.push_back('Q');
  EXPECT_EQ(saved_region(s), with_area(original_region(s), user_area, expected));

  // 150 bytes in sequence 0: the editor holds the first 100 and ends at once at its limit.
  Scenario t;
  Bytes file(1, 150);
  for (int i = 0; i < 150; ++i) file.push_back(static_cast<std::uint8_t>(i));
  file.insert(file.end(), 29, 0x00);
  t.write_file("LONG.SAV", file);
  Script m(t);
  m.to_printer_menu().f(7).f(3).type("LONG\r").ret().f(2).type("0\r");
  const std::size_t after = m.next();
  m.save_and_leave();
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(t.text_at_key(after), printer_menu);
  EXPECT_TRUE(contains(t.device().output_text(),
                       std::string("Current User Sequence Number 0\0\0\0\0 Has Length 150\0\0")));
  EXPECT_TRUE(contains(t.device().output_text(), "Maximum String Length Reached"));
  Bytes expected_long(1, 100);
  for (int i = 0; i < 100; ++i) expected_long.push_back(static_cast<std::uint8_t>(i));
  expected_long.insert(expected_long.end(), 29, 0x00);
  EXPECT_EQ(saved_region(t).area(user_area), expected_long);
}

}  // namespace
}  // namespace qv::printer_test
