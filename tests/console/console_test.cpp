/*
 * Checks the console layer on a scripted device: cursor and text output, the key, line and yes/no
 * readers, and the menu loop built on them. Tests script the keys, call one method and compare its
 * result with the exact bytes sent, the bells or the keys left. The state shared between the
 * methods is ctrl_c_pending: read_key() leaves it set after a break, while read_line() and
 * read_menu_key() return with it cleared. The fixture does not install the break handler, so each
 * test that reads keys does so first.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_device.h"

namespace qv {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  test::ScriptedDevice device;
  NoPause pauser;
  Console console{device, device.display(), pauser};

  LineBuffer line(std::uint8_t capacity) {
    LineBuffer b;
    b.capacity = capacity;
    return b;
  }
};

// Row 24 becomes 24 + 31 = 55, the character '7', and column 80 becomes 111, an 'o'. Row and
// column 1 are both sent as a blank.
TEST_F(ConsoleTest, MoveCursorSendsRowAndColumnPlus0x1F) {
  console.move_cursor(1, 1);
  console.move_cursor(24, 80);
  EXPECT_EQ(device.output_text(), "\x1bY  \x1bY7o");
}

TEST_F(ConsoleTest, PutTextStopsAtTheDollar) {
  // The length is given so that the view reaches past the NUL. A NUL is sent like any other
  // character; the dollar ends the text and is not sent itself.
  console.put_text(std::string_view("A\0B$C", 5));
  EXPECT_EQ(device.output_text(), std::string("A\0B", 3));
}

TEST_F(ConsoleTest, AskYesOnlyForY) {
  struct Case {
    bool brk;
    std::uint8_t key;
    bool yes;
  };
  // 0xF9 is 'y' with the top bit set and must not count as a yes. The break stands last, so a flag
  // it might leave set cannot reach another case.
  const Case cases[] = {{false, 'Y', true},   {false, 'y', true},   {false, 'N', false},
                        {false, 0x0D, false}, {false, 0x1B, false}, {false, 0xF9, false},
                        {true, 0, false}};
  for (const Case& c : cases) {
    if (c.brk) {
      device.ctrl_c();
    } else {
      device.key(c.key);
    }
    console.install_break_handler();
    EXPECT_EQ(console.ask_yes(), c.yes) << int(c.key);
  }
}

// The twentieth character ends the line by itself, so the X is never read. No carriage return is
// stored in that case, and callers have to go by the length and not look for one.
TEST_F(ConsoleTest, ReadLineEndsAtCapacityWithoutCR) {
  console.install_break_handler();
  device.keys("12345678901234567890X");
  LineBuffer b = line(20);
  ASSERT_TRUE(console.read_line(b));
  EXPECT_EQ(b.text(), "12345678901234567890");
  EXPECT_NE(b.chars[20], '\r');
  EXPECT_EQ(device.keys_left(), 1U);
}

// The three bells come from ENTER, backspace and F3. ENTER on the keypad therefore does not end a
// line; only the final 0x0D does, and it is stored behind the text at index 3.
TEST_F(ConsoleTest, ReadLineTranslatesTheKeypadAndRefusesOtherKeys) {
  console.install_break_handler();
  device.key(key::keypad_0 + 5).key(key::keypad_minus).key(key::keypad_point).key(key::enter);
  device.key(0x08).key(key::f(3)).key(0x0D);
  LineBuffer b = line(20);
  ASSERT_TRUE(console.read_line(b));
  EXPECT_EQ(b.text(), "5-.");
  EXPECT_EQ(b.chars[3], '\r');
  EXPECT_EQ(device.terminal().bell_count(), 3);
}

TEST_F(ConsoleTest, ReadLineDeleteErasesAndRingsOnEmpty) {
  console.install_break_handler();
  device.key(key::del).keys("ab").key(key::del).keys("c").key(0x0D);
  LineBuffer b = line(20);
  ASSERT_TRUE(console.read_line(b));
  EXPECT_EQ(b.text(), "ac");
  EXPECT_EQ(device.terminal().bell_count(), 1);
  // The first bell is DELETE on the empty line. Erasing b takes a backspace, a blank over the
  // letter and another backspace, after which c is written in its place.
  EXPECT_EQ(device.output_text(), "\aab\b \bc");
}

TEST_F(ConsoleTest, CtrlCCancelsALineAndClearsTheFlag) {
  console.install_break_handler();
  device.keys("ab").ctrl_c();
  LineBuffer b = line(20);
  EXPECT_FALSE(console.read_line(b));
  EXPECT_EQ(console.ctrl_c_pending, 0);
}

// A zero only says that the read was broken off; the caller has to look at the flag and clear it
// before waiting for another key.
TEST_F(ConsoleTest, ReadKeyGivesZeroOnABreakAndKeepsTheFlag) {
  console.install_break_handler();
  device.ctrl_c();
  EXPECT_EQ(console.read_key(), 0);
  EXPECT_EQ(console.ctrl_c_pending, 1);
  // With the flag still set and nothing waiting, the next read ends at once.
  EXPECT_EQ(console.read_key(), 0);
  // A key already waiting is returned even when the flag is set.
  device.type_ahead('k');
  EXPECT_EQ(console.read_key(), 'k');
}

// The two keys typed ahead are thrown away, while c arrives after the flush and is read as usual.
TEST_F(ConsoleTest, FlushDiscardsTypeAhead) {
  console.install_break_handler();
  device.type_ahead('a').type_ahead('b');
  device.key('c');
  console.flush_keys();
  EXPECT_EQ(console.read_key(), 'c');
}

// Five entries answer to F0 up to F4, so F5 is refused, but its code is still handed back. A break
// gives the code of RETURN with ok false, which lets a menu treat both as leaving.
TEST_F(ConsoleTest, ReadMenuKeyByEntryCount) {
  console.install_break_handler();
  device.key(key::f(4)).key(key::f(5)).key(key::help).ctrl_c();
  EXPECT_TRUE(console.read_menu_key(5).ok);
  const KeyResult beyond = console.read_menu_key(5);
  EXPECT_FALSE(beyond.ok);
  EXPECT_EQ(beyond.value, key::f(5));
  EXPECT_EQ(console.read_menu_key(5).value, key::help);
  const KeyResult brk = console.read_menu_key(5);
  EXPECT_FALSE(brk.ok);
  EXPECT_EQ(brk.value, key::ret);
  EXPECT_EQ(console.ctrl_c_pending, 0);
}

TEST_F(ConsoleTest, RunMenuCallsHandlersAndReportsInvalidKeys) {
  console.install_break_handler();
  int calls = 0;
  // The handler at index 0 belongs to F0. With a single handler F12 has no entry, so it brings the
  // message and the menu again.
  const std::vector<MenuHandler> handlers = {[&] {
    ++calls;
    console.clear_screen();
  }};
  device.key(key::f(0)).key(key::f(12)).key(key::ret);
  console.run_menu("F0 Thing\r\n$", handlers);
  EXPECT_EQ(calls, 1);
  const std::string out = device.output_text();
  EXPECT_NE(out.find("\a\x1b"
                     "E\x1bp\a Invalid Key, Try Again \r\n\x1bq\r\nF0 Thing\r\n"),
            std::string::npos);
  // RETURN leaves the menu with a cleared screen, so the clear sequence must be the last thing
  // sent.
  EXPECT_EQ(out.substr(out.size() - 2),
            "\x1b"
            "E");
}

TEST_F(ConsoleTest, CtrlCLeavesAMenuAsReturnDoes) {
  console.install_break_handler();
  device.ctrl_c();
  const std::vector<MenuHandler> handlers = {[] {}};
  console.run_menu("menu\r\n$", handlers);
  EXPECT_EQ(device.output_text(),
            "\x1b"
            "Emenu\r\n\x1b"
            "E");
}

// With nothing scripted, every reader must come back with its cancel answer and not wait;
// input_ended() then tells this from a real break.
TEST_F(ConsoleTest, EndOfInputCancelsEveryRead) {
  console.install_break_handler();
  LineBuffer b = line(20);
  EXPECT_FALSE(console.read_line(b));
  EXPECT_FALSE(console.ask_yes());
  EXPECT_EQ(console.read_menu_key(13).value, key::ret);
  EXPECT_TRUE(console.input_ended());
}

// put_line_text() sends one line with its line feed and returns what follows, so calls can be
// chained; skip_line_text() steps on the same way without output. A text without a line feed
// leaves nothing.
TEST_F(ConsoleTest, LineTextsStepOverTheirLineFeeds) {
  const std::string_view text = "ab\ncd\nef";
  const std::string_view rest = console.put_line_text(text);
  EXPECT_EQ(device.output_text(), "ab\n");
  EXPECT_EQ(rest, "cd\nef");
  EXPECT_EQ(Console::skip_line_text(Console::skip_line_text(text)), "ef");
  EXPECT_EQ(Console::skip_line_text("no line feed"), "");
}

TEST(CharacterTests, UpperCaseOnlyForLetters) {
  EXPECT_EQ(upper_case('a'), 'A');
  EXPECT_EQ(upper_case('z'), 'Z');
  // '{' comes right after 'z', so this fails if the range is one too wide.
  EXPECT_EQ(upper_case('{'), '{');
  EXPECT_EQ(upper_case('A'), 'A');
  EXPECT_TRUE(is_digit('0'));
  EXPECT_FALSE(is_digit('a'));
  EXPECT_TRUE(is_lower('q'));
}

}  // namespace
}  // namespace qv
