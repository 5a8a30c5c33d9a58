/*
 * Checks how numbers are written into fixed fields of a text and read back from the keyboard. The
 * format functions write straight into the caller's buffer, add no terminator and return the place
 * behind the field. field() finds such places as runs of X in a template, and read_number() reads
 * a line from the console and converts it to 16 bits. The formatting tests write between guard
 * characters, while the reading tests script keys and check the value or the error code.
 */
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/pause.h"
#include "support/scripted_device.h"

namespace qv {
namespace {

using namespace std::string_literals;

// A field of "X" between two guard characters, so a routine that writes too much shows.
struct Field {
  explicit Field(int width) : text("[" + std::string(static_cast<std::size_t>(width), 'X') + "]") {}
  // Points into text, so it is good only as long as this Field exists and text is not reallocated.
  char* start() { return text.data() + 1; }
  std::string inside() const { return text.substr(1, text.size() - 2); }
  std::string text;
};

// Mode 0 keeps leading zeros, mode 1 blanks them but leaves the last digit, and mode 2 blanks that
// one too when the value is 0. Zeros behind another digit stay, so 10 in mode 2 is " 10". A value
// too wide for its field loses its high digits: 65535 in three columns gives 535.
TEST(FormatNumber, WritesWidthDigitsAndBlanksLeadingZerosByMode) {
  struct Case {
    std::uint16_t value;
    int width;
    int mode;
    std::string expected;
  };
  const Case cases[] = {
      {7, 2, 0, "07"},     {123, 2, 0, "23"},    {0, 3, 1, "  0"},       {0, 3, 2, "   "},
      {100, 3, 1, "100"},  {0, 3, 0, "000"},     {5, 1, 1, "5"},         {0, 1, 2, " "},
      {10, 3, 2, " 10"},   {1005, 4, 1, "1005"}, {65535, 5, 1, "65535"}, {65535, 3, 1, "535"},
      {42, 5, 3, "   42"}, {7, 4, 0, "0007"},
  };
  for (const Case& c : cases) {
    Field f(c.width);
    char* next = format_number(c.value, c.width, c.mode, f.start());
    EXPECT_EQ(f.inside(), c.expected) << c.value << " width " << c.width << " mode " << c.mode;
    // The returned pointer stands right behind the field, so the next piece of text can be written
    // from there.
    EXPECT_EQ(next, f.start() + c.width);
    EXPECT_EQ(f.text.front(), '[');
    EXPECT_EQ(f.text.back(), ']');
  }
}

// Zero counts as one digit, since it is written as "0".
TEST(FormatNumber, CountDigitsAtEachBoundary) {
  const std::pair<std::uint16_t, int> cases[] = {{0, 1},     {9, 1},    {10, 2},   {99, 2},
                                                 {100, 3},   {999, 3},  {1000, 4}, {9999, 4},
                                                 {10000, 5}, {65535, 5}};
  for (const auto& [value, digits] : cases) EXPECT_EQ(count_digits(value), digits) << value;
}

TEST(FormatNumber, FiveFieldFillersAlignAndFill) {
  struct Case {
    // The three fillers share this signature and a width of five; they differ in padding with NULs
    // behind, blanks behind or blanks in front.
    char* (*format)(std::uint16_t, char*);
    std::uint16_t value;
    std::string expected;
  };
  const Case cases[] = {
      {format_left_nul, 42, "42\0\0\0"s},  {format_left_nul, 0, "0\0\0\0\0"s},
      {format_left_nul, 65535, "65535"},   {format_left_blank, 42, "42   "},
      {format_left_blank, 10000, "10000"}, {format_right, 42, "   42"},
      {format_right, 0, "    0"},          {format_right, 65535, "65535"},
  };
  for (const Case& c : cases) {
    Field f(5);
    EXPECT_EQ(c.format(c.value, f.start()), f.start() + 5);
    EXPECT_EQ(f.inside(), c.expected) << c.value;
    EXPECT_EQ(f.text.back(), ']');
  }
}

// format_digits() writes the digits alone: 307 takes three of five places and reports 2 left over,
// and the two X still standing show that it did not pad. The caller then fills the rest from
// written.next.
TEST(FormatNumber, DigitsGiveTheLeftOverOfAFiveField) {
  Field f(5);
  const DigitsWritten written = format_digits(307, f.start());
  EXPECT_EQ(written.next, f.start() + 3);
  EXPECT_EQ(written.left_over, 2);
  EXPECT_EQ(f.inside(), "307XX");

  EXPECT_EQ(fill_blanks(2, written.next), f.start() + 5);
  EXPECT_EQ(f.inside(), "307  ");
  EXPECT_EQ(fill_nuls(2, written.next), f.start() + 5);
  EXPECT_EQ(f.inside(), "307\0\0"s);
}

TEST(FormatNumber, LineOrOff) {
  const std::pair<std::uint8_t, std::string> cases[] = {
      {1, "  1"}, {9, "  9"}, {10, " 10"}, {25, " 25"}, {0, "Off"}, {26, "Off"}, {255, "Off"}};
  for (const auto& [value, expected] : cases) {
    Field f(3);
    EXPECT_EQ(format_line_or_off(value, f.start()), f.start() + 3);
    EXPECT_EQ(f.inside(), expected) << int{value};
  }
}

// Products keep only their low bits: 29 * 9 = 261 leaves 5 in a byte, and 7282 * 9 = 65538 leaves
// 2 in a word. For div_nine(), 0xFE divides normally into 28 and 2, but 0xFF is a special case and
// comes back as the quotient unchanged.
TEST(FormatNumber, NineArithmeticWraps) {
  EXPECT_EQ(times_nine_byte(16), 144);
  EXPECT_EQ(times_nine_byte(29), 261 - 256);
  EXPECT_EQ(times_nine_word(1000), 9000);
  EXPECT_EQ(times_nine_word(7282), 65538 - 65536);
  EXPECT_EQ(div_nine(144).quotient, 16);
  EXPECT_EQ(div_nine(144).remainder, 0);
  EXPECT_EQ(div_nine(20).quotient, 2);
  EXPECT_EQ(div_nine(20).remainder, 2);
  EXPECT_EQ(div_nine(0xFE).quotient, 28);
  EXPECT_EQ(div_nine(0xFE).remainder, 2);
  EXPECT_EQ(div_nine(0xFF).quotient, 0xFF);
}

TEST(FieldLookup, FindsEachRunOfXAndKeepsTheTextLength) {
  std::string text = "Position: XXXXX, Length: XXXXX\r\n$";
  const std::size_t size = text.size();
  // Both pointers are taken before anything is written, because filling the first field would make
  // the second one run number 0.
  char* const position = field(text);
  char* const length = field(text, 1);
  EXPECT_EQ(position, text.data() + 10);
  EXPECT_EQ(length, text.data() + 25);
  format_left_nul(7, position);
  format_left_nul(1234, length);
  EXPECT_EQ(text, "Position: 7\0\0\0\0, Length: 1234\0\r\n$"s);
  EXPECT_EQ(text.size(), size);

  // Once filled, a field is no longer a run; offsets taken from the template stay valid.
  static_assert(field_offset("Position: XXXXX, Length: XXXXX", 1) == 25);
  EXPECT_EQ(field_offset(text), std::string_view::npos);

  // A single X, and an X standing inside a word, are runs of their own.
  std::string word = "X Entered QV.EXE XX";
  EXPECT_EQ(field(word, 0), word.data());
  // The X in the file name counts as run 1, at 10 + 4 = 14, so the index of a later field has to
  // allow for such letters.
  EXPECT_EQ(field(word, 1), word.data() + 14);
  EXPECT_EQ(field(word, 2), word.data() + 17);
}

// A wrong index ends the process with a message and returns no pointer. "XX" is a single run, so
// index 1 is missing there just as index 0 is in a text without any X.
TEST(FieldLookupDeathTest, AMissingFieldStopsTheProgram) {
  std::string text = "No field here$";
  EXPECT_DEATH(field(text), "number field");
  std::string one = "XX";
  EXPECT_DEATH(field(one, 1), "number field");
}

class ReadNumber : public ::testing::Test {
 protected:
  ReadNumber() { console.install_break_handler(); }
  NumberResult read() { return read_number(console); }
  test::ScriptedDevice device;
  NoPause pauser;
  Console console{device, device.display(), pauser};
};

// GoogleTest does not accept TEST and TEST_F under one suite name, so this table has a name other
// than that of the fixture.
TEST(ReadNumberTable, ConvertsOrGivesACode) {
  struct Case {
    std::string keys;
    bool ok;
    // Holds the expected value when ok is true and the expected error code when it is false.
    std::uint16_t value_or_code;
  };
  // Values wrap at 65536, so 70000 gives 4464. A minus in first place makes the input negative,
  // even with nothing behind it, but after a digit it is invalid. The last literal is cut after
  // \x7f because the 5 would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"25\r", true, 25},
      {"0\r", true, 0},
      {"65535\r", true, 65535},
      {"65537\r", true, 1},  // 16 bits, no overflow test
      {"70000\r", true, 4464},
      {"007\r", true, 7},
      {"\r", false, number_empty},
      {"-5\r", false, number_negative},
      {"-\r", false, number_negative},
      {"1a\r", false, number_invalid},
      {"1 2\r", false, number_invalid},
      {" 1\r", false, number_invalid},
      {"5-\r", false, number_invalid},
      {"12\x7f"
       "5\r",
       true, 15},  // DELETE erases
  };
  NoPause pauser;
  for (const Case& c : cases) {
    test::ScriptedDevice dev;
    Console con(dev, dev.display(), pauser);
    con.install_break_handler();
    dev.keys(c.keys);
    const NumberResult result = read_number(con);
    EXPECT_EQ(result.ok, c.ok) << c.keys;
    EXPECT_EQ(c.ok ? result.value : result.code, c.value_or_code) << c.keys;
    EXPECT_EQ(dev.keys_left(), 0u) << c.keys;
  }
}

TEST_F(ReadNumber, EchoesWhatIsTyped) {
  device.keys("42\r");
  ASSERT_TRUE(read().ok);
  EXPECT_EQ(device.terminal().row_trimmed(1), "42");
}

// The digits typed before the break are dropped. The code is the same as for a bad character, so a
// caller cannot tell the two apart by it.
TEST_F(ReadNumber, CtrlCIsInvalidAndClearsTheFlag) {
  device.keys("12").ctrl_c().keys("3\r");
  const NumberResult result = read();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.code, number_invalid);
  EXPECT_EQ(console.ctrl_c_pending, 0);
  EXPECT_EQ(device.keys_left(), 2u);
}

TEST_F(ReadNumber, TheTwentiethDigitEndsInputAtOnce) {
  // Seventeen zeros and 123 fill the line of twenty characters, which ends the input without
  // RETURN. Leading zeros use up places but do not change the value.
  device.keys("00000000000000000123").keys("9\r");
  const NumberResult result = read();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.value, 123);
  EXPECT_EQ(device.keys_left(), 2u);  // the 9 and RETURN were never read
}

// The 12 is not taken as a finished number when the input ends without RETURN; the result is the
// same as after Ctrl-C.
TEST_F(ReadNumber, EndOfInputIsACancel) {
  device.keys("12");
  const NumberResult result = read();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.code, number_invalid);
  EXPECT_LE(device.reads_after_end(), 1);
}

}  // namespace
}  // namespace qv
