/*
 * Checks the colour pages of the configuration program through scripted sessions: what they show,
 * which colour pairs they accept, and how the entry and second screen switches behave. Keys and
 * marks are queued on a Scenario, run() plays them, and the marked screens, raw output and bytes
 * in QV.EXE are compared afterwards. A pair is one byte with the foreground in its low and the
 * background in its high half. The exit question serves as a sign that something was changed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "editors/colours/colour_pair.h"
#include "shell/program.h"
#include "support/edat_file.h"
#include "support/program_texts.h"
#include "support/scenario.h"
#include "support/text.h"

namespace qv {
namespace {

using test::contains;
using test::edat_byte;
using test::exit_question;
using test::invalid_key;
using test::poke;
using test::Scenario;

// The program sends three tabs in front of a page title; on the screen they appear as 24 blanks.
const std::string main_title = std::string(24, ' ') + "Changing Main Display Colors";
const std::string second_title = std::string(24, ' ') + "Changing Second Display Colors";
const std::string main_menu_title = std::string(24, ' ') + "Quorvel Version 2.03 Configuration";

// Compared with the complete screen, so spacing and blank rows count. The colour names stand for
// the pairs delivered in QV.EXE.
const char* const main_page =
    "                        Changing Main Display Colors\n"
    "\n"
    "     fore    back\n"
    "     ground  ground\n"
    "F0   White   Blue     Display Color\n"
    "F1   Cyan    Blue     Status Color\n"
    "F2   Yellow  Red      Command Color\n"
    "F3   White   Red      Error Message Color\n"
    "F4   Green   Black    First Separator Color\n"
    "F5   Cyan    Black    Second Separator Color\n"
    "F6   Yellow  Red      Error Line Color\n"
    "F7   Magenta Black    Third Separator Color\n"
    "\n"
    "F8   Use Display Color On Entry\n"
    "F9   Change Second Screen Colors\n"
    "\n"
    "RETURN     Return to Main Menu";

const char* const second_page =
    "                        Changing Second Display Colors\n"
    "\n"
    "     fore    back\n"
    "     ground  ground\n"
    "F0   White   Black    Display Color\n"
    "F1   Cyan    Blue     Status Color\n"
    "F2   Yellow  Green    Command Color\n"
    "F3   White   Red      Error Message Color\n"
    "F4   Red     Black    First Separator Color\n"
    "F5   Blue    Black    Second Separator Color\n"
    "F6   White   Green    Error Line Color\n"
    "F7   Yellow  Black    Third Separator Color\n"
    "\n"
    "F8   Use Main Screen Colors\n"
    "\n"
    "RETURN     Return to Main Menu";

TEST(ColourPages, MainPageShowsTheSetAndRefusesOtherKeys) {
  Scenario s;
  // ENTER and RETURN are different keys here: ENTER is refused like x and F10, while RETURN
  // leaves.
  s.start().key(key::f(1)).mark("page").key('x').mark("after x").key(key::f(10));
  s.mark("after F10").key(key::enter).mark("after ENTER");
  s.ctrl_c();  // leaves like RETURN
  s.mark("after the break").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("page").screen_text(), main_page);
  for (const char* k : {"after x", "after F10", "after ENTER"}) {
    EXPECT_EQ(s.at(k).row_trimmed(1), invalid_key) << k;
    EXPECT_EQ(s.at(k).row_attributes(1).substr(0, 24), std::string(24, 'r')) << k;
    // A refusal puts its message on row 1 and draws the page again below it, so the title moves to
    // row 3.
    EXPECT_EQ(s.at(k).row_trimmed(3), main_title) << k;
  }
  EXPECT_EQ(s.at("after the break").row_trimmed(1), main_menu_title);
  const std::string out = s.device().output_text();
  // The literal is split after \x1b because E is a hexadecimal digit and would otherwise become
  // part of the escape.
  EXPECT_TRUE(contains(out,
                       "\x1b"
                       "E\t\t\tChanging Main Display Colors\r\n\n     fore    back\r\n     "
                       "ground  ground\r\nF0   White   Blue     Display Color\r\n"));
  EXPECT_TRUE(contains(out,
                       "Third Separator Color\r\n\nF8   Use Display Color On Entry\r\nF9   Change "
                       "Second Screen Colors\r\n\nRETURN     Return to Main Menu\r\n"));
  // Refused keys are no change, so leaving asks nothing.
  EXPECT_FALSE(contains(out, exit_question));
}

// The digits are the foreground and then, where it is asked for, the background. One digit is
// enough when the foreground is refused, or when a restricted entry has a foreground with black as
// its only background.
struct PairCase {
  const char* what;
  int entry;
  const char* digits;
  std::optional<std::uint8_t> stored;  // nothing: refused
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.what;
}

class ColourPairChoice : public testing::TestWithParam<PairCase> {};

TEST_P(ColourPairChoice, StoresTheChosenPairOrRefusesIt) {
  const PairCase& c = GetParam();
  // The entry number serves twice: as the function key that selects the pair and as its distance
  // from the first colour byte.
  const std::uint16_t offset = static_cast<std::uint16_t>(colours::main_colors_offset + c.entry);
  Scenario s;
  s.start().key(key::f(1)).key(key::f(c.entry)).keys(c.digits).mark("chosen");
  // F12 follows a refusal too, so the saved byte shows whether a refused pair was kept out of
  // memory.
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const auto saved = s.read_file("QV.EXE");
  if (c.stored) {
    EXPECT_EQ(edat_byte(s, saved, offset), *c.stored);
    // The row of the title tells the outcome: row 1 after an accepted pair, row 3 below the
    // message after a refused one.
    EXPECT_EQ(s.at("chosen").row_trimmed(1), main_title);
  } else {
    EXPECT_EQ(edat_byte(s, saved, offset), edat_byte(s, s.original(), offset));
    EXPECT_EQ(s.at("chosen").row_trimmed(1), invalid_key);
    EXPECT_EQ(s.at("chosen").row_trimmed(3), main_title);
  }
}

// In entries F0 to F2 the background may use only bits of the foreground and must differ from it.
// Digits 5 and 4 are accepted, since 5 = 4 + 1, and stored as 0x45; 5 and 3 are refused because 5
// lacks bit 2. Black has no bits and passes. Entries F3 to F7 take two different digits from 0 to
// 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourPairChoice,
    testing::Values(
        // Restricted entries, F0 to F2.
        PairCase{"RedAloneTakesBlack", 1, "2", 0x02}, PairCase{"BlueAloneTakesBlack", 0, "1", 0x01},
        PairCase{"BlackIsAcceptedThoughNotOffered", 0, "70", 0x07},
        PairCase{"MagentaOnBlue", 0, "31", 0x13}, PairCase{"WhiteOnYellow", 2, "76", 0x67},
        PairCase{"CyanOnGreen", 1, "54", 0x45},
        PairCase{"RedIsNoPartOfCyan", 0, "53", std::nullopt},
        PairCase{"SameAsForeground", 0, "77", std::nullopt},
        PairCase{"BlackForeground", 0, "0", std::nullopt},
        PairCase{"EightForeground", 2, "8", std::nullopt},
        PairCase{"EightBackground", 0, "78", std::nullopt},
        PairCase{"NotADigit", 0, "x", std::nullopt},
        // Full entries, F3 to F7.
        PairCase{"BlackOnWhite", 3, "07", 0x70}, PairCase{"BlueOnGreen", 6, "14", 0x41},
        PairCase{"RedOnCyan", 7, "25", 0x52},
        PairCase{"FullSameAsForeground", 4, "33", std::nullopt},
        PairCase{"FullEightBackground", 5, "58", std::nullopt},
        PairCase{"FullNineForeground", 7, "9", std::nullopt}),
    [](const testing::TestParamInfo<PairCase>& p) { return std::string(p.param.what); });

TEST(ColourPages, PromptsOfferTheAllowedColours) {
  Scenario s;
  s.start().key(key::f(1)).key(key::f(0)).mark("foreground asked").key('3');
  // 9 is no colour, so the background is refused and nothing is stored, yet its list has been
  // printed.
  s.mark("background asked").key('9');
  // With 3 above, these are the foregrounds of more than one bit. A restricted entry asks for a
  // background only for them; 1, 2 and 4 get black at once.
  for (const char fore : {'5', '6', '7'}) s.key(key::f(0)).key(fore).key('9');
  // Giving the same digit twice is refused in a full entry, so each of the eight lists is printed
  // without a change.
  for (char fore = '0'; fore <= '7'; ++fore) s.key(key::f(3)).key(fore).key(fore);
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const std::string foreground =
      "\r\nEnter A Digit Corresponding To One Of The Following Foreground Colors:\r\n\n";
  const std::string background =
      "\r\nEnter A Digit Corresponding To One Of The  Following Background Colors:\r\n\n";
  // The questions stand below the page, which is not cleared for them.
  const std::string asks_foreground =
      "Enter A Digit Corresponding To One Of The Following Foreground Colors:";
  EXPECT_EQ(s.at("foreground asked").row_trimmed(1), main_title);
  // The page fills rows 1 to 17; a blank row comes before the question and another before its
  // list.
  EXPECT_EQ(s.at("foreground asked").row_trimmed(19), asks_foreground);
  EXPECT_EQ(s.at("foreground asked").row_trimmed(21),
            "1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White");
  // The background question follows, and the screen scrolls.
  EXPECT_EQ(s.at("background asked").row_trimmed(17), asks_foreground);
  EXPECT_EQ(s.at("background asked").row_trimmed(21),
            "Enter A Digit Corresponding To One Of The  Following Background Colors:");
  EXPECT_EQ(s.at("background asked").row_trimmed(23), "1:Blue  2:Red");
  const std::string out = s.device().output_text();
  EXPECT_TRUE(contains(
      out, foreground + "1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n"));
  EXPECT_TRUE(contains(
      out,
      foreground + "0:Black  1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n"));
  // In the order of foregrounds 3, 5, 6 and 7. The lists leave out black, although it is accepted
  // when typed.
  const std::array<const char*, 4> restricted = {
      "1:Blue  2:Red\r\n", "1:Blue  4:Green\r\n", "2:Red  4:Green\r\n",
      "1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow\r\n"};
  for (const char* list : restricted) EXPECT_TRUE(contains(out, background + list)) << list;
  // The index is the foreground, which is the one colour missing from its list.
  const std::array<const char*, 8> full = {
      "1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n",
      "0:Black  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n",
      "0:Black  1:Blue  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n",
      "0:Black  1:Blue  2:Red  4:Green  5:Cyan  6:Yellow  7:White\r\n",
      "0:Black  1:Blue  2:Red  3:Magenta  5:Cyan  6:Yellow  7:White\r\n",
      "0:Black  1:Blue  2:Red  3:Magenta  4:Green  6:Yellow  7:White\r\n",
      "0:Black  1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  7:White\r\n",
      "0:Black  1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow\r\n"};
  for (const char* list : full) EXPECT_TRUE(contains(out, background + list)) << list;
  // Every choice was refused.
  EXPECT_FALSE(contains(out, exit_question));
}

TEST(ColourPages, StoredUnusedBitsAreIgnoredAndCleared) {
  Scenario s;
  // Without bits 3 and 7, 0x8C is foreground 4 on background 0, Green on Black.
  poke(s, colours::main_colors_offset + 3, 0x8C);
  s.start().key(key::f(1)).mark("page").key(key::f(3)).keys("12").mark("changed");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("page").row_trimmed(8), "F3   Green   Black    Error Message Color");
  EXPECT_EQ(s.at("changed").row_trimmed(8), "F3   Blue    Red      Error Message Color");
  // Blue on Red is 0x21. Both extra bits are gone, so the byte is written afresh, not merged with
  // the old one.
  EXPECT_EQ(edat_byte(s, s.read_file("QV.EXE"), colours::main_colors_offset + 3), 0x21);
}

TEST(ColourSwitches, EntryColoursQuestionNoLeavesAtOnce) {
  Scenario s;
  // 2 makes sure that a value other than the 1 written by F8 also counts as set.
  poke(s, colours::use_entry_colors_offset, 2);
  // Answering no goes straight back to the main menu, and the colour page is not shown.
  s.start().key(key::f(1)).mark("question").keys("n").mark("answered").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("question").screen_text(), "Using Entry Colors, Change This? <Y,N>");
  EXPECT_EQ(s.at("answered").row_trimmed(1), main_menu_title);
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
}

TEST(ColourSwitches, EntryColoursQuestionYesClearsTheSwitch) {
  Scenario s;
  poke(s, colours::use_entry_colors_offset, 2);
  // Yes clears the switch before the page opens. That alone is a change, so leaving brings up the
  // exit question although no colour was touched.
  s.start().key(key::f(1)).keys("y").mark("page").key(key::ret).key(key::ret).mark("leaving");
  s.keys("n").key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("page").row_trimmed(1), main_title);
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
  EXPECT_EQ(edat_byte(s, s.read_file("QV.EXE"), colours::use_entry_colors_offset), 0);
}

TEST(ColourSwitches, F8SetsEntryColoursAndLeaves) {
  Scenario s;
  s.start().key(key::f(1)).key(key::f(8)).mark("main menu").key(key::ret).mark("leaving");
  // The first "n" answers the exit question and keeps the program running; the second answers the
  // question about entry colours, which F1 now asks because F8 set the switch.
  s.keys("n").key(key::f(1)).mark("question").keys("n").mark("main menu again");
  s.key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("main menu").row_trimmed(1), main_menu_title);
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
  EXPECT_EQ(s.at("question").row_trimmed(1), "Using Entry Colors, Change This? <Y,N>");
  EXPECT_EQ(s.at("main menu again").row_trimmed(1), main_menu_title);
  EXPECT_EQ(edat_byte(s, s.read_file("QV.EXE"), colours::use_entry_colors_offset), 1);
}

TEST(ColourSwitches, SecondScreenPageAndBackThroughF8) {
  Scenario s;
  // Answering no keeps the switch and the main page, so F9 has to ask again the next time.
  s.start().key(key::f(1)).key(key::f(9)).mark("asked").keys("n").mark("still main");
  s.key(key::f(9)).mark("asked again").keys("y").mark("second page");
  // One digit will do: Green is a single bit, so the restricted entry takes black without asking.
  s.key(key::f(0)).keys("4");  // Green on Black for the second screen's text
  s.mark("second text changed");
  const std::vector<std::string> refused_keys = {"F9", "F10", "F11", "F12"};
  // F9 belongs to the main page only and is refused here together with F10 to F12.
  for (int k = 9; k <= 12; ++k) s.key(key::f(k)).mark("after F" + std::to_string(k));
  s.key(key::f(3)).keys("33").mark("pair refused");
  // F8 goes back to the main page, not to the main menu, so one more RETURN is needed before F12.
  s.key(key::f(8)).mark("back on main").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  // The question stands directly below the 17 rows of the page.
  EXPECT_EQ(s.at("asked").row_trimmed(18), "Using Same Colors On Split Screen, Change This? <Y,N>");
  EXPECT_EQ(s.at("still main").row_trimmed(1), main_title);
  EXPECT_EQ(s.at("asked again").row_trimmed(18),
            "Using Same Colors On Split Screen, Change This? <Y,N>");
  EXPECT_EQ(s.at("second page").screen_text(), second_page);
  EXPECT_EQ(s.at("second text changed").row_trimmed(5), "F0   Green   Black    Display Color");
  for (const std::string& k : refused_keys) {
    EXPECT_EQ(s.at("after " + k).row_trimmed(1), invalid_key) << k;
    EXPECT_EQ(s.at("after " + k).row_trimmed(3), second_title) << k;
  }
  EXPECT_EQ(s.at("pair refused").row_trimmed(1), invalid_key);
  EXPECT_EQ(s.at("pair refused").row_trimmed(3), second_title);
  EXPECT_EQ(s.at("back on main").row_trimmed(1), main_title);
  EXPECT_TRUE(contains(s.device().output_text(),
                       "\x1b"
                       "E\t\t\tChanging Second Display Colors\r\n\n     fore    back\r\n"));
  EXPECT_TRUE(contains(s.device().output_text(),
                       "Third Separator Color\r\n\nF8   Use Main Screen Colors\r\n\nRETURN     "
                       "Return to Main Menu\r\n"));

  const auto saved = s.read_file("QV.EXE");
  // Yes had cleared this switch; F8 set it again before saving.
  EXPECT_EQ(edat_byte(s, saved, colours::split_same_colors_offset), 1);
  // Going back to the main colours does not discard the second set: Green on Black is still saved.
  EXPECT_EQ(edat_byte(s, saved, colours::second_screen_colors_offset), 0x04);
  // The remaining entries keep their bytes, among them entry 3, whose pair was refused.
  for (std::uint16_t k = 1; k < colours::entry_count; ++k) {
    const auto offset = static_cast<std::uint16_t>(colours::second_screen_colors_offset + k);
    EXPECT_EQ(edat_byte(s, saved, offset), edat_byte(s, s.original(), offset)) << k;
  }
  // The same key F0 edits a different byte on each page, so the main display colour must not have
  // moved.
  EXPECT_EQ(edat_byte(s, saved, colours::main_colors_offset),
            edat_byte(s, s.original(), colours::main_colors_offset));
}

TEST(ColourSwitches, OwnSecondColoursNeedNoQuestionAndReturnLeaves) {
  Scenario s;
  poke(s, colours::split_same_colors_offset, 0);
  // With the switch already at 0, F9 opens the second page at once. RETURN there leads to the main
  // menu, not back to the main page.
  s.start().key(key::f(1)).key(key::f(9)).mark("second page").key(key::ret).mark("main menu");
  s.key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("second page").row_trimmed(1), second_title);
  EXPECT_EQ(s.at("main menu").row_trimmed(1), main_menu_title);
  const std::string out = s.device().output_text();
  EXPECT_FALSE(contains(out, "Using Same Colors"));
  EXPECT_FALSE(contains(out, exit_question));
}

}  // namespace
}  // namespace qv
