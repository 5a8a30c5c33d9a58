/*
 * Drives the numeric editor through its character, byte and word pages and through saving and
 * restoring parameter files. Tests script keys and marks first, call run(), and then compare
 * marked screens, the raw terminal output and bytes read from the saved QV.EXE. Expected bytes
 * mostly start from the same range of the original file, with only the intended changes patched
 * in, so a stray write inside the range shows up as well. Fields of a page lie one after another
 * in the data, which is how a function key translates to an offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/keyboard/keyboard_fixture.h"

namespace qv {
namespace {

using test::Bytes;
using test::contains;
using test::edat_run;
using test::open_numeric;
using test::save_and_leave;
using test::Scenario;
using namespace std::string_literals;

constexpr const char* invalid_value = "Invalid Value";
const char* const numeric_menu =
    "F0    Change Character Parameters\nF1    Change Byte Parameters\nF2    Change Word "
    "Parameters\nF3    Save Byte And Character Parameters On Disk\nF4    Restore Byte And "
    "Character Parameters From Disk\nF5    Save Word Parameters On Disk\nF6    Restore Word From "
    "Disk\n\nRETURN  Return To Main Menu";

// Reads from the QV.EXE the session left, so it is meaningful only after run(), and shows edits
// only if the script saved them.
Bytes saved(const Scenario& s, std::uint16_t offset, std::size_t length) {
  return edat_run(s, s.read_file("QV.EXE"), offset, length);
}
// The same range before the session, used as the baseline for bytes that must stay as they were.
Bytes original(const Scenario& s, std::uint16_t offset, std::size_t length) {
  return edat_run(s, s.original(), offset, length);
}
// std::count returns a signed type; the cast lets the result be compared with an unsigned count.
std::size_t count_of(const std::string& text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

TEST(NumericPages, ShowTheDeliveredValuesPageAfterPage) {
  Scenario s;
  // RETURN turns the page, and on the last page it goes back to the menu. Characters and bytes
  // have three pages each and words have two, so a test must send that many RETURNs to get out
  // again.
  open_numeric(s).mark("menu").key(key::f(0)).mark("C1").key(key::ret).key(key::ret).mark("C3");
  s.key(key::ret).mark("menu after characters").key(key::f(1)).mark("B1").key(key::ret);
  s.mark("B2").key(key::ret).mark("B3").key(key::ret).key(key::f(2)).mark("W1").key(key::ret);
  s.mark("W2").key(key::ret).mark("menu after words").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("menu"), numeric_menu);
  EXPECT_EQ(s.at("C1").row_trimmed(1), "F0   CTRL-U     Superscript Display Character");
  EXPECT_EQ(s.at("C1").row_trimmed(9), "F8   @          Variable Character");
  EXPECT_EQ(s.at("C1").row_trimmed(12), "RETURN     More Parameters");
  EXPECT_EQ(s.at("C3").row_trimmed(11), "RETURN     Return To Change Numeric Parameters Menu");
  // The dollar sign's name is the byte 0xA4.
  EXPECT_TRUE(contains(s.device().output_text(),
                       "\x1b"
                       "EF0   #          Header Page Character\r\nF1   \xA4          Header "
                       "Filename Character\r\n"));
  EXPECT_TRUE(contains(s.device().output_text(),
                       "F5   D0 Hex     End Of Paragraph Character\r\n\nRETURN     More "
                       "Parameters\r\n"));
  EXPECT_EQ(s.text_at("menu after characters"), numeric_menu);
  EXPECT_EQ(s.text_at("B1"),
            "F0       0   Print Horizontal Pitch\nF1       0   Print Vertical Pitch\nF2       1   "
            "Print Multiple Factor\nF3       2   Hidden File Mask\nF4       0   Printer Pad "
            "Character\nF5      20   Macro Error Display Value\nF6      50   Macro Error Exit "
            "Value\nF7       0   Smallest Error Severity Displayed\nF8       0   Directory "
            "Attribute Mask\nF9      30   Hidden Directory Attribute Mask\nF10      0   Directory "
            "Attribute Display Mask\n\nRETURN     More Bytes To Change");
  EXPECT_EQ(s.at("B2").row_trimmed(7), "F6      72   Status SET position");
  EXPECT_EQ(s.at("B3").row_trimmed(3), "F2     240   Super Enhance Special Font 1");
  EXPECT_EQ(s.at("W1").row_trimmed(9), "F8    4000   Macro Error Display Value");
  EXPECT_EQ(s.text_at("W2"),
            "F0    5000   Print Ready Wait Value\nF1       0   Pad Enter Special Value\nF2       0 "
            "  Pad Backspace Value\nF3       0   Pad Carriage Return Value\nF4       0   Printer "
            "Indent Value\nF5       0   Alteration Count\nF6    5000   Clock Rate\nF7       0   "
            "Time Started\nF8       0   Time Ended\nF9     250   Wait Millisecond Parameter\nF10  "
            "    0   Extra Reserved Buffer Space\n\nRETURN     Return To Change Numeric Parameters "
            "Menu");
  EXPECT_EQ(s.text_at("menu after words"), numeric_menu);
  // Paging through without changing a value must not count as a change.
  EXPECT_FALSE(contains(s.device().output_text(), "Exit Without Saving"));
}

TEST(CharacterParameters, AKeyOrEscAndTwoHexDigits) {
  Scenario s;
  open_numeric(s).key(key::f(0));
  // The field's key opens the prompt. ESC and two hex digits then give one byte, so '4' and '1'
  // store 0x41 and the page shows it as A.
  s.key(key::f(0)).mark("asked").keys({key::esc, '4', '1'}).mark("after A");   // 0x41
  // RETURN is itself a value at this prompt and stores 0x0D; it neither ends nor cancels the
  // entry.
  s.keys({key::f(1), key::ret}).mark("after CR");                              // 0x0D
  s.keys({key::f(2), key::esc, key::esc}).mark("after ESC");                   // 0x1B
  // 'G' ends the hex entry without a result and the prompt stays open for the same field, so the
  // F7 that follows is stored as 0x9D.
  s.keys({key::f(3), key::esc, '1', 'G'}).mark("asked again").key(key::f(7));  // not a digit
  s.mark("after F7").keys({key::f(9), '$'});
  s.key(key::f(4)).ctrl_c().mark("after ctrl-c");  // nothing changes
  // Three RETURNs pass the three character pages and reach the numeric menu, where save_and_leave
  // begins.
  s.keys({key::ret, key::ret, key::ret});
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& asked = s.at("asked");
  EXPECT_EQ(asked.row_trimmed(14), "Changing Superscript Display Character");
  EXPECT_EQ(asked.row_trimmed(17), "Push ESC Followed By Two Hex Digits To Enter Special Values.");
  EXPECT_EQ(asked.row_trimmed(18), "Push ESC Twice To Enter An ESC");
  EXPECT_EQ(asked.row_trimmed(19), "Push A Key:");
  EXPECT_EQ(s.at("after A").row_trimmed(1), "F0   A          Superscript Display Character");
  EXPECT_EQ(s.at("after CR").row_trimmed(2), "F1   CR         Subscript Display Character");
  EXPECT_EQ(s.at("after ESC").row_trimmed(3), "F2   ESC        Underline Display Character");
  EXPECT_EQ(s.at("asked again").row_trimmed(19), "Push A Key:");
  EXPECT_EQ(s.at("after F7").row_trimmed(4), "F3   F7         Boldface Display Character");
  EXPECT_TRUE(contains(s.device().output_text(), "F9   \xA4          Mark Line Character\r\n"));
  EXPECT_EQ(s.at("after ctrl-c").row_trimmed(5), "F4   CTRL-Y     Strikeout Display Character");
  // One byte per field, F0 to F9 from 0x84 on. F4 keeps 0x19 because Ctrl-C left it alone, and F9
  // at 0x8D holds the '$' as plain 0x24, although the screen output names it with 0xA4.
  EXPECT_EQ(saved(s, 0x84, 10),
            (Bytes{0x41, 0x0D, 0x1B, 0x9D, 0x19, 0x08, 0x01, 0x02, 0x40, 0x24}));
  // The 56 bytes behind the first page, 0x8E to 0xC5, must be untouched.
  EXPECT_EQ(saved(s, 0x8E, 0xC6 - 0x8E), original(s, 0x8E, 0xC6 - 0x8E));
}

TEST(ParameterPages, KeysBeyondThePageAreRefusedPlainly) {
  Scenario s;
  open_numeric(s).key(key::f(0)).key(key::ret);
  // After the refusal the same page is still active, so F5 works at once. The two RETURNs then
  // leave the second and third pages.
  s.key(key::f(6)).mark("C2 refused").keys({key::f(5), '$', key::ret, key::ret});  // C2 ends at F5
  // The first byte page uses F0 to F10, so F11 is the first key beyond it, and F10 is tried
  // afterwards as the last valid one.
  s.keys({key::f(1), key::f(11)}).mark("B1 refused 1").key(key::f(12)).mark("B1 refused 2");
  s.key(key::help).mark("B1 refused 3").key(key::f(10)).keys("9").key(key::ret).mark("B1 after");
  s.keys({key::ret, key::ret, key::ret});
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& refused = s.at("C2 refused");
  EXPECT_EQ(refused.row_trimmed(1), test::invalid_key);
  EXPECT_EQ(refused.row_attributes(1), std::string(80, ' '));  // not on the error line
  EXPECT_EQ(refused.row_trimmed(2), "F0   #          Header Page Character");
  // The bell and the message come right after the ESC E that starts the new screen, and the page
  // follows directly below.
  EXPECT_TRUE(contains(s.device().output_text(),
                       "\x1b"
                       "E\a Invalid Key, Try Again \r\nF0   #"));
  for (const char* const moment : {"B1 refused 1", "B1 refused 2", "B1 refused 3"}) {
    EXPECT_EQ(s.at(moment).row_trimmed(1), test::invalid_key);
    EXPECT_EQ(s.at(moment).row_trimmed(12), "F10      0   Directory Attribute Display Mask");
  }
  EXPECT_EQ(s.at("B1 after").row_trimmed(11), "F10      9   Directory Attribute Display Mask");
  Bytes expected = original(s, 0x84, 0x34);
  // The second character page starts at 0x84 + 10 = 0x8E, so its F5 is 0x93.
  expected[0x93 - 0x84] = '$';
  // The byte fields start at 0x94, so F10 of their first page is 0x9E.
  expected[0x9E - 0x84] = 9;
  EXPECT_EQ(saved(s, 0x84, 0x34), expected);
}

// One entry at a value prompt: keys typed, the value stored or refused.
struct Entry {
  std::string name;
  // Also decides the field's offset, its width and how many RETURNs lead out of the pages.
  int page;                        // F1 bytes, F2 words
  std::vector<std::uint8_t> keys;  // typed after the field's key
  // Empty when the entry must be refused; otherwise the value after any wrap to 16 bits.
  std::optional<std::uint16_t> stored;
  std::string shown;      // the field's row afterwards
  std::size_t bells = 0;  // rung by the line input
};

class ValueEntry : public testing::TestWithParam<Entry> {};

// Each case edits the F1 field of its page: Print Vertical Pitch, one byte at 0x95, or Left
// Margin, two bytes at 0x12. A refused entry must leave the original bytes in the saved file.
TEST_P(ValueEntry, AsTheUserTypesIt) {
  const Entry& e = GetParam();
  Scenario s;
  open_numeric(s).key(key::f(e.page)).key(key::f(1)).mark("prompt");
  for (const std::uint8_t k : e.keys) {
    // Ctrl-C goes through the device's own call and not through key(), so 0x03 in a case stands
    // for that call.
    if (k == 0x03) {
      s.device().ctrl_c();
    } else {
      s.key(k);
    }
  }
  s.mark("after");
  // The rest of the pages, then back to the main menu to save.
  for (int p = e.page == 1 ? 3 : 2; p > 0; --p) s.key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string prompt_name = e.page == 1 ? "Print Vertical Pitch" : "Left Margin";
  EXPECT_TRUE(contains(s.text_at("prompt"), "\n\nEnter New Numeric Value For " + prompt_name));
  const VirtualTerminal& screen = s.at("after");
  if (e.stored) {
    // F1 is the second row of the page. After a refusal the message takes row 1 and the page
    // starts in row 4, which puts F1 in row 5.
    EXPECT_EQ(screen.row_trimmed(2), e.shown);
  } else {
    EXPECT_EQ(screen.row_trimmed(1), invalid_value);
    EXPECT_EQ(screen.row_attributes(1).substr(0, 13), std::string(13, 'r'));
    EXPECT_EQ(screen.row_trimmed(5), e.shown);  // the page below the message
  }
  const std::string out = s.device().output_text();
  // Counts bells only from the prompt to the next ESC E, so that one rung with the following
  // screen is not taken for one of the line input.
  const std::size_t asked = out.find("Enter New Numeric Value For ");
  const std::size_t answered = out.find(
      "\x1b"
      "E",
      asked);
  EXPECT_EQ(count_of(out.substr(asked, answered - asked), '\a'), e.bells);
  const std::uint16_t offset = e.page == 1 ? 0x95 : 0x12;
  const std::size_t width = e.page == 1 ? 1 : 2;
  Bytes expected = original(s, offset, width);
  if (e.stored) {
    // Words are stored low byte first: 4464 is 0x1170 and is saved as 70 11. When a value is
    // refused, the original bytes remain the expectation.
    expected[0] = static_cast<std::uint8_t>(*e.stored & 0xFF);
    if (width == 2) expected[1] = static_cast<std::uint8_t>(*e.stored >> 8);
  }
  EXPECT_EQ(saved(s, offset, width), expected);
}

// Pass ret = false when the line ends by itself; a further RETURN would be read by the page and
// turn it.
std::vector<std::uint8_t> typed(const std::string& text, bool ret = true) {
  std::vector<std::uint8_t> keys(text.begin(), text.end());
  if (ret) keys.push_back(key::ret);
  return keys;
}

// Bytes are checked against their limit, so 256 is refused, while words wrap: 65537 - 65536 = 1
// and 70000 - 65536 = 4464. In RefusedKeys the first DELETE finds an empty line and rings, as do
// F3, ESC, TAB and key::enter, which makes five bells; the second DELETE removes the '9' silently,
// leaving 12.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ValueEntry,
    testing::Values(
        Entry{"ByteLimit", 1, typed("255"), 255, "F1     255   Print Vertical Pitch"},
        Entry{"ByteAboveLimit", 1, typed("256"), {}, "F1       0   Print Vertical Pitch"},
        Entry{"EmptyLine", 1, typed(""), {}, "F1       0   Print Vertical Pitch"},
        Entry{"Negative", 1, typed("-5"), {}, "F1       0   Print Vertical Pitch"},
        Entry{"NotADigit", 1, typed("1a"), {}, "F1       0   Print Vertical Pitch"},
        Entry{"Blank", 1, typed("1 2"), {}, "F1       0   Print Vertical Pitch"},
        Entry{"CtrlC", 1, {'1', 0x03}, {}, "F1       0   Print Vertical Pitch"},
        Entry{"KeypadDigits",
              1,
              {key::keypad(4), key::keypad(2), key::ret},
              42,
              "F1      42   Print Vertical Pitch"},
        // Only DELETE erases; other keys that are no characters ring the bell.
        Entry{"RefusedKeys",
              1,
              {key::del, '1', key::f(3), key::esc, '\t', '9', key::del, '2', key::enter, key::ret},
              12,
              "F1      12   Print Vertical Pitch",
              5},
        Entry{"WordLimit", 2, typed("65535"), 65535, "F1   65535   Left Margin"},
        Entry{"OneDigit", 2, typed("7"), 7, "F1       7   Left Margin"},
        Entry{"WrapsAt16Bits", 2, typed("65537"), 1, "F1       1   Left Margin"},
        Entry{"Wraps70000", 2, typed("70000"), 4464, "F1    4464   Left Margin"},
        // The 20th character ends the line at once.
        Entry{"TwentyCharacters", 2, typed("00000000000000065530", false), 65530,
              "F1   65530   Left Margin"}),
    [](const auto& p) { return p.param.name; });

TEST(ParameterFiles, SavedAsTheirRegions) {
  Scenario s;
  open_numeric(s).key(key::f(5)).mark("word prompt").key(key::ret);
  // The first RETURN accepts the file name offered in the prompt, the second leaves the numeric
  // menu.
  s.key(key::f(3)).mark("byte prompt").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("word prompt").row_trimmed(13),
            "Enter File Name For Saving Word Parameters: <A:QVWORD.SAV>");
  EXPECT_EQ(s.at("byte prompt").row_trimmed(13),
            "Enter File Name For Saving Bytes And Characters: <A:QVBYTE.SAV>");
  // 21 bytes from 0x10 on, low byte first: A0 0F is 4000 and 88 13 is 5000, as on the word pages.
  // The odd length means that the last byte, at 0x24, is only the low half of its word.
  EXPECT_EQ(s.read_file("QVWORD.SAV"),
            (Bytes{0x00, 0x00, 0x01, 0x00, 0x4B, 0x00, 0x03, 0x00, 0x14, 0x00, 0x00,
                   0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x0F, 0x88, 0x13, 0x00}));
  // 75 bytes from 0x7C cover 0x7C to 0xC6, so the file begins eight bytes before the first
  // character parameter at 0x84.
  EXPECT_EQ(s.read_file("QVBYTE.SAV"), original(s, 0x7C, 75));
}

TEST(ParameterFiles, RestoredIntoTheirRegions) {
  Scenario s;
  test::poke(s, 0x25, 0x12);  // the high byte of "Pad Enter Special Value" is not in the file
  Bytes words(21);
  // Consecutive values make each position different, so a restore that is shifted by a byte cannot
  // pass.
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint8_t>(0x30 + i);
  s.write_file("QVWORD.SAV", words);
  Bytes bytes(75);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x80 + i);
  s.write_file("QVBYTE.SAV", bytes);
  open_numeric(s).key(key::f(6)).mark("word prompt").key(key::ret);
  s.key(key::f(4)).mark("byte prompt").key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("word prompt").row_trimmed(13),
            "Enter File Name For Restoring Word Parameters: <A:QVWORD.SAV>");
  EXPECT_EQ(s.at("byte prompt").row_trimmed(13),
            "Enter File Name For Restoring Bytes And Characters: <A:QVBYTE.SAV>");
  Bytes expected_words = words;
  // The file covers 0x10 to 0x24; the poked 0x12 at 0x25 must survive as the 22nd byte.
  expected_words.push_back(0x12);
  EXPECT_EQ(saved(s, 0x10, 22), expected_words);
  EXPECT_EQ(saved(s, 0x26, 0x38 - 0x26), original(s, 0x26, 0x38 - 0x26));
  // The main colours come with the bytes and characters.
  EXPECT_EQ(saved(s, 0x7C, 75), bytes);
  // The bytes directly before and after the restored range, 0x7B and 0xC7, catch a copy that runs
  // over either end.
  EXPECT_EQ(saved(s, 0x7B, 1), original(s, 0x7B, 1));
  EXPECT_EQ(saved(s, 0xC7, 1), original(s, 0xC7, 1));
}

TEST(ParameterFiles, FilesOfAnotherLengthAreRefused) {
  Scenario s;
  // The accepted lengths are 21 and 75 bytes. The byte file is only one byte too long, so being
  // close is not enough.
  s.write_file("QVWORD.SAV", Bytes(40, 0x55));
  s.write_file("QVBYTE.SAV", Bytes(76, 0x55));
  // Makes the two saves fail, so that one session shows all four error messages.
  s.faults().fail_writes(true);
  open_numeric(s).key(key::f(6)).key(key::ret).mark("result 0").key(key::f(4)).key(key::ret);
  s.mark("result 1").key(key::f(5)).key(key::ret).mark("result 2").key(key::f(3)).key(key::ret);
  s.mark("result 3").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::vector<std::string> messages = {
      "Error Restoring Word Parameters", "Error Restoring Byte And Character Parameters",
      "Error Saving Word Parameters", "Error Saving Byte And Character Parameters"};
  // The marks are numbered in the order of the messages: both restores first, then both saves,
  // words before bytes each time.
  for (std::size_t k = 0; k < messages.size(); ++k) {
    const VirtualTerminal& screen = s.at("result " + std::to_string(k));
    EXPECT_EQ(screen.row_trimmed(1), messages[k]);
    EXPECT_EQ(screen.row_trimmed(4), "F0    Change Character Parameters");
  }
  // Neither a refused restore nor a failed save may count as a change.
  EXPECT_FALSE(contains(s.device().output_text(), "Exit Without Saving"));
}

}  // namespace
}  // namespace qv
