/*
 * Exercises the byte string editor and its helpers with a scripted keyboard and a terminal whose
 * screen can be read back. Most tests queue keys on a ScriptedDevice, make one call on a Console
 * built over it, and then check the WorkString, the screen rows, the raw output and the number of
 * keys left unread. The editor tests first draw the value with show_byte_string(), which fills the
 * WorkString, then set work_length, and then call edit_byte_string(). Smaller tests run the key
 * readers alone, and the last ones check hex digits and lists of counted strings without a
 * console. The break handler is installed before any key is read, so that a Ctrl-C arrives as
 * ctrl_c_pending.
 */
#include "console/byte_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_name_table.h"
#include "console/sequence_name_table.h"
#include "platform/os/pause.h"
#include "support/scripted_device.h"

namespace qv {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

// A string_view made from a plain literal ends at its first NUL, so values with zero bytes have to
// be written as a Bytes list instead.
Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string& haystack, std::string_view needle) {
  std::size_t n = 0;
  for (auto at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

// A console as the program has it after start-up: Ctrl-C sets ctrl_c_pending.
struct Rig {
  Rig() { console.install_break_handler(); }
  // Members are built in the order they are declared, and the initializer of console uses device
  // and pauser, so both must stay above it.
  test::ScriptedDevice device;
  NoPause pauser;
  Console console{device, device.display(), pauser};
};

// The editor as an editor runs it: the value is shown (which copies it into the work string),
// its length set, and the edit started with the help text at row 1 and the string at row 9.
class ByteStringEditor : public ::testing::Test {
 protected:
  ByteStringEditor() { console.install_break_handler(); }
  void start(const Bytes& value) {
    show_byte_string(console, work, 1, 1, value, sequence_name_table());
    // The length is set by hand after the drawing; the editor works from work_length, not from the
    // size of value.
    work.work_length = static_cast<std::uint16_t>(value.size());
    // Drops what the drawing sent, so that searches and counts over output_text() see the output
    // of edit() alone.
    device.clear_output();
  }
  EditResult edit() { return edit_byte_string(console, work, 1, sequence_name_table()); }
  // The two iterators come from separate calls, which relies on value() giving a view of one and
  // the same buffer.
  Bytes value() const { return Bytes(work.value().begin(), work.value().end()); }
  std::string row(int r) { return device.terminal().row_trimmed(r); }

  test::ScriptedDevice device;
  NoPause pauser;
  Console console{device, device.display(), pauser};
  WorkString work;
};

// A lone RETURN ends the edit at once, so the screen is as the first drawing left it: help in rows
// 1 to 8, the string in row 9, the status in row 10 and the prompt in row 11.
TEST_F(ByteStringEditor, AnEmptyStringShowsTheHelpAnEmptyLineWithTheMarkerAndPositionOne) {
  start({});
  device.key(key::ret);
  EXPECT_EQ(edit(), EditResult::ok);
  EXPECT_EQ(row(1), "The following are special keys:");
  // This line ends in blanks, which trimming would remove, so the first 66 columns are compared
  // untrimmed.
  EXPECT_EQ(device.terminal().row_text(2).substr(0, 66),
            "RETURN      End The String       ESC         Enter Special Key    ");
  EXPECT_EQ(row(3), "HOME        Point To Start       Shift-HOME  Pointer To End");
  EXPECT_EQ(row(4), "Left Arrow  Pointer Left         Right Arrow Pointer Right");
  EXPECT_EQ(row(5), "DELETE      Delete Previous      ICHR        Insert Null");
  EXPECT_EQ(row(6), "DELLINE     Delete String");
  EXPECT_EQ(row(7), "Precede any of these by an ESC to enter its code.");
  EXPECT_EQ(row(8), "Push ESC followed by two hex digits to enter any hex value.");
  EXPECT_EQ(row(9), "h");
  // The marker is the letter h drawn in graphics mode; without this check a plain data byte 'h'
  // would pass as well.
  EXPECT_EQ(device.terminal().cell(9, 1).graphics, true);
  EXPECT_EQ(row(10), "Position: 1, Length: 0");
  EXPECT_EQ(row(11), "Push A Key:");
  EXPECT_TRUE(device.terminal().cursor_visible());
  // The marker belongs to the running edit and is gone from the work string once the edit returns.
  EXPECT_FALSE(work.marker_position.has_value());
  const std::string out = device.output_text();
  // "Y( " moves to row 9, column 1, as 9 + 0x1F is '(' and 1 + 0x1F is a blank. The backspace that
  // follows steps onto the blank before the byte at the cursor; in column 1 it has nowhere to go,
  // so the marker lands in column 1. The literal is cut before "Fh" because a hex escape takes in
  // every hex digit that follows, and F is one.
  EXPECT_NE(out.find("\x1bx5\x1bY( \b\x1b"
                     "Fh\x1bG\x1bK\r\n\x1by5"s),
            std::string::npos);
  // Both numbers stand in fields of five characters, with NULs after the digits. The terminal
  // shows nothing for a NUL, which is why row 10 reads "Position: 1, Length: 0" without gaps. The
  // s suffix is needed, as the literal would otherwise end at its first NUL.
  EXPECT_NE(out.find("\rPosition: 1\0\0\0\0, Length: 0\0\0\0\0\x1bK\r\n\rPush A Key: \x1bJ"s),
            std::string::npos);
}

// Runs each case on a new console with RETURN as its last key. The cursor starts at 0, so cases
// that work at the end of the string begin with Shift-HOME.
TEST_F(ByteStringEditor, EditingKeys) {
  struct Case {
    const char* name;
    Bytes initial;
    Bytes keys;
    Bytes expected;
    // Number of bells for the whole case. A refused key rings once, leaves the string as it was,
    // and the edit goes on to the next key.
    int bells;
  };
  const std::uint8_t A = 'A', B = 'B', C = 'C';
  // In the first DELETE case that removes a byte, two rights put the cursor at 2, DELETE takes out
  // B and steps back to 1, and the typed A then replaces C, giving A A. ICHR leaves the cursor on
  // the new NUL, so the C typed next replaces that NUL and not the A behind it. After ESC 1 the G
  // is dropped along with the 1, and the A that follows is an ordinary byte again.
  const Case cases[] = {
      {"typing at the end appends", {A, B}, {key::s_home, A, key::ret}, {A, B, A}, 0},
      {"typing types over", {A, B}, {key::s_home, key::home, C, key::ret}, {C, B}, 0},
      {"left then type", {A, B}, {key::s_home, key::left, C, key::ret}, {A, C}, 0},
      {"right then type", {A, B}, {key::right, C, key::ret}, {A, C}, 0},
      {"ICHR at 0 inserts a NUL", {A, B}, {key::ichr, key::ret}, {0, A, B}, 0},
      {"ICHR leaves the cursor", {A, B}, {key::ichr, C, key::ret}, {C, A, B}, 0},
      {"ICHR inside", {A, B}, {key::right, key::ichr, key::ret}, {A, 0, B}, 0},
      {"ICHR at the end rings", {A, B}, {key::s_home, key::ichr, key::ret}, {A, B}, 1},
      {"DELETE at 0 rings", {A, B}, {key::del, key::ret}, {A, B}, 1},
      {"DELETE removes the byte before the cursor",
       {A, B, C},
       {key::right, key::right, key::del, A, key::ret},
       {A, A},
       0},
      {"DELETE at the end", {A, B, C}, {key::s_home, key::del, key::ret}, {A, B}, 0},
      {"left at 0 rings", {A}, {key::left, key::ret}, {A}, 1},
      {"right at the end rings", {A}, {key::right, key::right, key::ret}, {A}, 1},
      {"right on an empty string rings", {}, {key::right, key::ret}, {}, 1},
      {"DELLINE empties", {A, B, C}, {key::s_home, key::delline, C, key::ret}, {C}, 0},
      {"ESC 1 B", {}, {key::esc, '1', 'B', key::ret}, {0x1B}, 0},
      {"ESC a f", {}, {key::esc, 'a', 'f', key::ret}, {0xAF}, 0},
      {"ESC RETURN", {}, {key::esc, key::ret, key::ret}, {0x0D}, 0},
      {"ESC ESC", {}, {key::esc, key::esc, key::ret}, {0x1B}, 0},
      {"ESC Left", {A}, {key::s_home, key::esc, key::left, key::ret}, {A, 0xA8}, 0},
      {"ESC DELETE", {}, {key::esc, key::del, key::ret}, {0x7F}, 0},
      {"ESC ICHR", {}, {key::esc, key::ichr, key::ret}, {0xA3}, 0},
      {"ESC 1 G enters nothing", {}, {key::esc, '1', 'G', A, key::ret}, {A}, 0},
      {"function keys are data", {}, {key::f(1), key::help, key::ret}, {0x97, 0x95}, 0},
  };
  for (const Case& c : cases) {
    // Bells and unread keys are counted per device, so every case needs its own; the device of the
    // fixture is not used here.
    Rig rig;
    test::ScriptedDevice& dev = rig.device;
    Console& con = rig.console;
    WorkString ws;
    show_byte_string(con, ws, 1, 1, c.initial, sequence_name_table());
    ws.work_length = static_cast<std::uint16_t>(c.initial.size());
    for (const std::uint8_t k : c.keys) dev.key(k);
    EXPECT_EQ(edit_byte_string(con, ws, 1, sequence_name_table()), EditResult::ok) << c.name;
    EXPECT_EQ(Bytes(ws.value().begin(), ws.value().end()), c.expected) << c.name;
    EXPECT_EQ(dev.terminal().bell_count(), c.bells) << c.name;
    // Nothing left over shows that the edit ran on to the final RETURN and did not stop at an
    // earlier key.
    EXPECT_EQ(dev.keys_left(), 0u) << c.name;
  }
}

// The G is neither stored nor taken as a command; it only ends the hex entry. A lower case c is
// shown as "C" in the second prompt. One "Position: " in the whole output means that the status
// line was drawn at the start and not again after the failed entry.
TEST_F(ByteStringEditor, AHexDigitThenANonDigitPromptsAgain) {
  start({});
  device.keys({key::esc, 'c', 'G', key::ret});
  EXPECT_EQ(edit(), EditResult::ok);
  EXPECT_EQ(value(), Bytes{});
  const std::string out = device.output_text();
  const auto first = out.find("\rESC Entered, Enter a Special Key or Hex Digit: \x1bK");
  // No redraw between: the prompt comes straight back.
  const auto second = out.find("\rC Entered, Enter A Second Hex Digit: \x1bK\rPush A Key: \x1bJ");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(count_of(out, "Position: "), 1u);
}

// The cursor counts from 0 and the screen from 1, so two rights give cursor 2 and "Position: 3".
// Every name takes four columns, so the byte at cursor 2 starts in column 9, and the marker covers
// the last blank of the name before it, in column 8.
TEST_F(ByteStringEditor, ThePositionLineFollowsTheCursor) {
  start(bytes_of("ABC"));
  device.keys({key::right, key::right, key::ret});
  EXPECT_EQ(edit(), EditResult::ok);
  EXPECT_EQ(row(9), "A   B  hC");
  EXPECT_EQ(device.terminal().row_attributes(9).substr(0, 9), "       g ");
  EXPECT_EQ(row(10), "Position: 3, Length: 3");
}

// Twenty names of four columns fill all 80, which leaves no blank behind T for the marker. It
// moves to column 1 of the next row and pushes the status line from row 10 down to row 11.
TEST_F(ByteStringEditor, TwentyBytesFillALineAndTheMarkerGoesOnAnEmptyLineBehind) {
  start(bytes_of("ABCDEFGHIJKLMNOPQRST"));
  device.keys({key::s_home, key::ret});
  EXPECT_EQ(edit(), EditResult::ok);
  EXPECT_EQ(device.terminal().row_text(9),
            "A   B   C   D   E   F   G   H   I   J   K   L   M   N   O   P   Q   R   S   T   ");
  EXPECT_EQ(row(10), "h");
  EXPECT_TRUE(device.terminal().cell(10, 1).graphics);
  EXPECT_EQ(row(11), "Position: 21, Length: 20");
}

// Starts one byte short of the limit. Z goes in at index 99 and makes the length 100, which ends
// the edit as ok without a RETURN, so the Q stays unread.
TEST_F(ByteStringEditor, TheHundredthByteEndsTheEditWithTheMessage) {
  start(Bytes(99, 'A'));
  device.keys({key::s_home, 'Z', 'Q'});
  EXPECT_EQ(edit(), EditResult::ok);
  EXPECT_EQ(work.work_length, 100);
  EXPECT_EQ(work.work_bytes()[99], 'Z');
  EXPECT_NE(device.output_text().find("\r\n\aMaximum String Length Reached\r\n"),
            std::string::npos);
  EXPECT_EQ(device.keys_left(), 1u);  // nothing is read after the message
  EXPECT_EQ(device.reads_after_end(), 0);
}

// No keys are scripted: the limit has to be noticed before the first read, or reads_after_end()
// would not be 0.
TEST_F(ByteStringEditor, AStringOfAHundredBytesEndsAtOnce) {
  start(Bytes(100, 'A'));
  EXPECT_EQ(edit(), EditResult::ok);
  EXPECT_NE(device.output_text().find("Maximum String Length Reached"), std::string::npos);
  EXPECT_EQ(device.reads_after_end(), 0);
}

// A redraw is skipped while another key is waiting, unless the length is a multiple of 8; the
// final position is 10 because the cursor stands behind the ninth byte.
TEST_F(ByteStringEditor, TypeAheadSkipsTheRedrawExceptAtEveryEighthLength) {
  start({});
  // type_ahead() makes a key count as already waiting, while key() scripts one that arrives when a
  // read asks for it. The RETURN below is of the second kind, so the keyboard is idle at length 9
  // and the last redraw takes place.
  for (int i = 0; i < 9; ++i) device.type_ahead('A');
  device.key(key::ret);
  EXPECT_EQ(edit(), EditResult::ok);
  EXPECT_EQ(value(), Bytes(9, 'A'));
  // At length 0, at length 8 though a key was waiting, and at 9 with the keyboard idle.
  EXPECT_EQ(count_of(device.output_text(), "Position: "), 3u);
  EXPECT_EQ(row(10), "Position: 10, Length: 9");
}

TEST_F(ByteStringEditor, CtrlCCancelsAtEveryRead) {
  // Each list brings the editor to a different read before the break: after a typed byte, after
  // ESC, after the first hex digit, and after a cursor key.
  const std::vector<Bytes> before_break = {{'Z'}, {key::esc}, {key::esc, '4'}, {key::left}};
  for (const Bytes& keys : before_break) {
    Rig rig;
    test::ScriptedDevice& dev = rig.device;
    Console& con = rig.console;
    WorkString ws;
    show_byte_string(con, ws, 1, 1, bytes_of("AB"), sequence_name_table());
    ws.work_length = 2;
    for (const std::uint8_t k : keys) dev.key(k);
    // The RETURN behind the break must stay unread; if the editor read on, it would end with ok
    // instead of cancelled.
    dev.ctrl_c().key(key::ret);
    EXPECT_EQ(edit_byte_string(con, ws, 1, sequence_name_table()), EditResult::cancelled);
    // edit_byte_string() clears the flag itself, unlike read_string_key(), which leaves that to
    // its caller.
    EXPECT_EQ(con.ctrl_c_pending, 0);
    EXPECT_FALSE(ws.marker_position.has_value());
    EXPECT_EQ(dev.keys_left(), 1u);
  }
}

// The input runs out while the second hex digit is awaited. At most one read past the end is
// allowed, so the editor may not go back to its prompt and ask again.
TEST_F(ByteStringEditor, TheEndOfInputCancels) {
  start(bytes_of("AB"));
  device.keys({key::esc, '4'});
  EXPECT_EQ(edit(), EditResult::cancelled);
  EXPECT_LE(device.reads_after_end(), 1);
}

TEST_F(ByteStringEditor, TheResultIsACountedString) {
  start(bytes_of("AB"));
  device.keys({key::s_home, 'C', key::ret});
  ASSERT_EQ(edit(), EditResult::ok);
  const auto counted = work.counted_string();
  // The length byte comes first, then the bytes. The extra parentheses keep the braced list one
  // macro argument, because the preprocessor splits at commas inside braces.
  EXPECT_EQ(Bytes(counted.begin(), counted.end()), (Bytes{3, 'A', 'B', 'C'}));
}

TEST(ShowByteString, CopiesAtMostAHundredBytesAndDrawsThemAll) {
  Rig rig;
  test::ScriptedDevice& device = rig.device;
  Console& console = rig.console;
  WorkString work;
  // The two marked bytes stand on either side of the hundredth: Y at index 99 is the last of the
  // first hundred, Z at index 100 the first beyond them.
  Bytes string(120, 'B');
  string[99] = 'Y';
  string[100] = 'Z';
  show_byte_string(console, work, 3, 1, string, sequence_name_table());
  EXPECT_EQ(work.work_bytes()[99], 'Y');
  EXPECT_EQ(work.work_bytes()[0], 'B');
  // Six full lines, then the empty seventh; no marker without an editor.
  EXPECT_EQ(device.terminal().row_trimmed(7).substr(76), "Y");
  EXPECT_EQ(device.terminal().row_trimmed(8).substr(0, 1), "Z");
  EXPECT_EQ(device.terminal().row_trimmed(9), "");
  // Every line, the empty one included, ends with an erase to the end of the line and a line
  // break, hence 6 + 1.
  EXPECT_EQ(count_of(device.output_text(), "\x1bK\r\n"), 7u);
  EXPECT_EQ(count_of(device.output_text(),
                     "\x1b"
                     "Fh"),
            0u);
}

// A marker position equal to the length means behind the last byte. Nineteen names take 19 * 4 =
// 76 columns and the last of these is a blank, so the marker fits there and no second row is
// begun, unlike with twenty bytes.
TEST(ShowByteString, AShortLastLineCarriesTheMarkerBehindItsLastByte) {
  Rig rig;
  WorkString work;
  work.marker_position = 19;
  show_byte_string(rig.console, work, 1, 1, Bytes(19, 'A'), sequence_name_table());
  EXPECT_EQ(rig.device.terminal().row_trimmed(1).size(), 76u);
  EXPECT_TRUE(rig.device.terminal().cell(1, 76).graphics);
  EXPECT_EQ(rig.device.terminal().row_trimmed(2), "");
  EXPECT_EQ(count_of(rig.device.output_text(), "\x1bK\r\n"), 1u);
}

// Names of 8 columns give 80 / 8 = 10 to a row. The marker before byte 10 falls at the start of
// row 2, where there is no blank to cover, so it takes column 1 and moves the A to column 2.
TEST(ShowByteString, KeyNamesGoTenToALine) {
  Rig rig;
  test::ScriptedDevice& device = rig.device;
  Console& console = rig.console;
  WorkString work;
  work.marker_position = 10;
  show_byte_string(console, work, 1, 1, Bytes(11, 'A'), key_name_table());
  EXPECT_EQ(device.terminal().row_trimmed(1).size(), 73u);  // 9 names of 8, then "A"
  EXPECT_EQ(device.terminal().row_trimmed(2), "hA");
}

// Shows the division of work with the editor: a data byte is only reported, and neither stored nor
// counted, so cursor and length stay as they were. Cursor keys are carried out here and reported
// as edited, with byte 0.
TEST(ReadStringKey, ReportsWhatTheKeyWas) {
  struct Case {
    Bytes keys;
    StringKeyKind kind;
    std::uint8_t byte;
    std::uint16_t cursor;
  };
  const Case cases[] = {
      {{'A'}, StringKeyKind::data, 'A', 1},
      {{key::ret}, StringKeyKind::end, 0, 1},
      {{key::left}, StringKeyKind::edited, 0, 0},
      {{key::right}, StringKeyKind::edited, 0, 2},
      {{key::s_home}, StringKeyKind::edited, 0, 2},
      {{key::esc, 'F', 'F'}, StringKeyKind::data, 0xFF, 1},
  };
  for (const Case& c : cases) {
    Rig rig;
    test::ScriptedDevice& device = rig.device;
    Console& console = rig.console;
    WorkString work;
    // With length 2 and cursor 1 there is room on both sides, so left gives 0, right gives 2, and
    // Shift-HOME gives the length, also 2.
    work.work_length = 2;
    work.work_cursor = 1;
    for (const std::uint8_t k : c.keys) device.key(k);
    const StringKey got = read_string_key(console, work);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.byte, c.byte);
    EXPECT_EQ(work.work_cursor, c.cursor);
    EXPECT_EQ(device.keys_left(), 0u);
  }
}

TEST(ReadStringKey, ACancelLeavesTheFlagForTheCaller) {
  Rig rig;
  test::ScriptedDevice& device = rig.device;
  Console& console = rig.console;
  WorkString work;
  device.ctrl_c();
  EXPECT_EQ(read_string_key(console, work).kind, StringKeyKind::cancel);
  EXPECT_EQ(console.ctrl_c_pending, 1);
}

// The refused ICHR does not end the call: the bell rings, the same call reads on, and the RETURN
// is what it reports.
TEST(ReadStringKey, ICHRInAFullStringRingsInsteadOfOverrunning) {
  Rig rig;
  test::ScriptedDevice& device = rig.device;
  Console& console = rig.console;
  WorkString work;
  work.work_length = WorkString::capacity;
  device.keys({key::ichr, key::ret});
  EXPECT_EQ(read_string_key(console, work).kind, StringKeyKind::end);
  EXPECT_EQ(work.work_length, WorkString::capacity);
  EXPECT_EQ(device.terminal().bell_count(), 1);
}

// A key without ESC stands for itself, even one that the editor would act on. After ESC, a hex
// digit asks for a second one: b and E give 11 * 16 + 14 = 0xBE. If the second is no hex digit,
// both are dropped and reading starts anew, so Z after ESC 1 G counts as a plain key.
TEST(ReadSpecialOrHex, GivesAKeyOrAHexByte) {
  struct Case {
    Bytes keys;
    std::optional<std::uint8_t> expected;
  };
  const Case cases[] = {
      {{'A'}, 'A'},
      {{key::ret}, 0x0D},
      {{key::home}, key::home},  // no editing keys here
      {{key::del}, key::del},
      {{key::esc, key::ret}, 0x0D},
      {{key::esc, key::esc}, 0x1B},
      {{key::esc, 'g'}, 'g'},
      {{key::esc, '4', '1'}, 0x41},
      {{key::esc, 'b', 'E'}, 0xBE},
      {{key::esc, '1', 'G', 'Z'}, 'Z'},
  };
  for (const Case& c : cases) {
    Rig rig;
    test::ScriptedDevice& device = rig.device;
    Console& console = rig.console;
    for (const std::uint8_t k : c.keys) device.key(k);
    EXPECT_EQ(read_special_or_hex(console), c.expected);
    EXPECT_EQ(device.keys_left(), 0u);
  }
}

TEST(ReadSpecialOrHex, CtrlCAtAnyReadCancelsAndClearsTheFlag) {
  // The break comes at the first read, after ESC, and after the first hex digit.
  const std::vector<Bytes> before_break = {{}, {key::esc}, {key::esc, '1'}};
  for (const Bytes& keys : before_break) {
    Rig rig;
    test::ScriptedDevice& device = rig.device;
    Console& console = rig.console;
    for (const std::uint8_t k : keys) device.key(k);
    // The A is there to stay unread: a reader that went on after the break would return it instead
    // of nothing.
    device.ctrl_c().key('A');
    EXPECT_EQ(read_special_or_hex(console), std::nullopt);
    EXPECT_EQ(console.ctrl_c_pending, 0);
    EXPECT_EQ(device.keys_left(), 1u);
  }
  Rig ended_rig;
  test::ScriptedDevice& ended = ended_rig.device;
  Console& console = ended_rig.console;
  // The G sends the reader back to its start, where the input has ended; it must give up there
  // instead of prompting for ever.
  ended.keys({key::esc, '1', 'G'});
  EXPECT_EQ(read_special_or_hex(console), std::nullopt);
  EXPECT_LE(ended.reads_after_end(), 1);
}

// The codes without a value are mostly the neighbours of the three ranges, such as '/' before '0'
// and ':' after '9'. 0xC1 and 0xB1 are 'A' and '1' with the top bit set, which must not be masked
// off. The optional keeps the digit 0 apart from no digit.
TEST(HexDigitValue, DigitsAndBothCases) {
  const std::pair<std::uint8_t, std::optional<std::uint8_t>> cases[] = {
      {'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10},  {'f', 15},  {'G', {}}, {'g', {}},
      {'/', {}}, {':', {}}, {'@', {}}, {'`', {}}, {0xC1, {}}, {0xB1, {}}, {0, {}}};
  for (const auto& [code, expected] : cases)
    EXPECT_EQ(hex_digit_value(code), expected) << int{code};
}

TEST(NthCountedString, SkipsStringsWithinTheList) {
  // Each string is a length byte and then its bytes, so the length bytes stand at 0, 3 and 4. The
  // offset found is that of the first byte behind the length: 1, 4 and 5.
  const Bytes list = {0x02, 0x41, 0x42, 0x00, 0x01, 0x43};
  struct Case {
    std::size_t k;
    std::optional<std::size_t> offset;
    std::uint8_t length;
  };
  const Case cases[] = {{0, 1, 2}, {1, 4, 0}, {2, 5, 1}, {3, {}, 0}, {1000, {}, 0}};
  for (const Case& c : cases) {
    const auto place = nth_counted_string(list, c.k);
    // Has to be an ASSERT, since *c.offset below may be read only when both sides hold a value.
    ASSERT_EQ(place.has_value(), c.offset.has_value()) << c.k;
    if (!place) continue;
    EXPECT_EQ(place->offset, *c.offset);
    EXPECT_EQ(place->length, c.length);
  }
}

// A string counts only if all its bytes lie within the list: a length of 5 with two bytes behind
// it gives nothing, either for itself or for a string after it.
TEST(NthCountedString, ATruncatedListGivesNothing) {
  EXPECT_FALSE(nth_counted_string(Bytes{}, 0));
  EXPECT_FALSE(nth_counted_string(Bytes{0x05, 0x41, 0x42}, 0));
  EXPECT_FALSE(nth_counted_string(Bytes{0x05, 0x41, 0x42}, 1));
  EXPECT_FALSE(nth_counted_string(Bytes{0x02, 0x41, 0x42, 0x09}, 1));
  const auto last = nth_counted_string(Bytes{0x02, 0x41, 0x42, 0x00}, 1);
  ASSERT_TRUE(last);
  // An empty string at the very end is valid. Its offset equals the size of the list, so it must
  // not be used to read a byte.
  EXPECT_EQ(last->offset, 4u);
  EXPECT_EQ(last->length, 0);
}

}  // namespace
}  // namespace qv
